// The command dispatcher: takes one `invoke` call of the page, checks who is calling and what, runs the
// command and gives the answer that settles the page's promise. The commands are one table: name,
// arguments (checked before the handler runs) and handler.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "paths.hpp"

namespace kivo {

namespace store {
class Database;
}

// True for a URI of the host's own origin (kivo://app/…): the only pages that may use the bridge.
bool is_own_origin(std::string_view uri);

struct Reply {
  bool ok;
  nlohmann::json value;  // the result when ok
  std::string error;     // the rejection text otherwise
};

// What a handler may use. `db` is null when the host runs without its database (tests).
struct CommandContext {
  const AppHandle& app;
  store::Database* db;
};

enum class ArgKind { text, list, flag };

struct ArgSpec {
  const char* name;
  ArgKind kind;
  bool required = true;
};

struct Command {
  std::string_view name;
  std::vector<ArgSpec> args;
  Reply (*run)(const CommandContext& ctx, const nlohmann::json& args);
};

// Every command the page may call.
const std::vector<Command>& command_table();

// The commands of the database (store/commands.cpp), part of the table above.
void add_store_commands(std::vector<Command>& table);

Reply reply_ok(nlohmann::json value = nullptr);
Reply reply_error(std::string text);

// Runs `command` with `args` (an object of arguments by name). Names compare exactly; a missing
// argument, or one of the wrong kind, is refused before the command runs.
Reply dispatch(const CommandContext& ctx, std::string_view command, const nlohmann::json& args);
inline Reply dispatch(const AppHandle& app, std::string_view command, const nlohmann::json& args) {
  return dispatch(CommandContext{app, nullptr}, command, args);
}

// True for a message that may run beside the others instead of after them: a backup's summary only
// reads, and the panel asks for eight at once; a backup asked for meanwhile must not wait behind them.
// Judged on the text as the bridge script writes it ({"command":…} first); anything else runs in order.
bool runs_beside(std::string_view message);

class Dispatcher {
 public:
  explicit Dispatcher(AppHandle app, store::Database* db = nullptr) : app_(std::move(app)), db_(db) {}

  // `message` is the page's JSON text {"command": …, "args": {…}}; `page_uri` is what the view shows.
  // The answer is JSON text: {"ok": result} or {"error": text}.
  // `beside`: the message was judged by runs_beside and runs on another thread than the rest.
  std::string handle(std::string_view page_uri, std::string_view message, bool beside = false) const;

  // The window that "window_theme" reaches, once it exists.
  void on_window_theme(std::function<void(std::string_view)> apply) { app_.window_theme = std::move(apply); }

 private:
  AppHandle app_;
  store::Database* db_;
};

}  // namespace kivo
