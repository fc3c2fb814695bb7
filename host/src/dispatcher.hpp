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

// The thread a command runs on. The bridge's messages arrive on the window's (main) thread, which
// hands each on by this; a command asked for on another thread than its own is refused.
enum class Thread {
  worker,  // one at a time, in the order the page sent them: everything that reads or writes the data
  reader,  // beside the worker, so that it never waits behind a backup or a commit: reads of backup files
  main,    // the window's own thread, answered at once: toolkit work, which runs on no other thread
};

struct Command {
  std::string_view name;
  std::vector<ArgSpec> args;
  Reply (*run)(const CommandContext& ctx, const nlohmann::json& args);
  Thread thread = Thread::worker;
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

// The thread the message's command runs on (its row of the table), judged on the text as the bridge
// script writes it ({"command":"…", first) without parsing it; anything else goes to the worker, which
// parses it and refuses what is not a command of its own.
Thread thread_for(std::string_view message);

class Dispatcher {
 public:
  explicit Dispatcher(AppHandle app, store::Database* db = nullptr) : app_(std::move(app)), db_(db) {}

  // `message` is the page's JSON text {"command": …, "args": {…}}; `page_uri` is what the view shows.
  // The answer is JSON text: {"ok": result} or {"error": text}.
  // `on`: the thread this runs on (as thread_for judged the message); a command of another is refused.
  std::string handle(std::string_view page_uri, std::string_view message, Thread on = Thread::worker) const;

  // The window that "window_theme" reaches, once it exists. Set and called on the main thread only.
  void on_window_theme(std::function<void(std::string_view)> apply) { app_.window_theme = std::move(apply); }

 private:
  AppHandle app_;
  store::Database* db_;
};

}  // namespace kivo
