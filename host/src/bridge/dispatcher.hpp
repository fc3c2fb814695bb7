// bridge/: the page's one way into the host. Every command the page may send is one row of one table
// (commands.cpp): its name, its arguments and their kinds, its result, the thread it runs on and the
// system dialog it opens first, if any. The shell hands every message of the page to this table and to
// nothing else; `host-commands` (ctest) checks the rows against the page's own table
// (src/app/platform/comandos.ts).
//
// Adding a command: a row in commands.cpp (its handler beside it, or in the file of its concept: the
// database's in store_commands.cpp, the file dialogs' in dialog_commands.cpp), the same command in
// comandos.ts, and the stand-in hosts of the UI tests.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "backup/folder.hpp"
#include "bridge/chosen_files.hpp"
#include "profile/paths.hpp"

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
  // A dialog command's answer from its dialog: the path the person chose, or nothing when they cancelled.
  std::optional<std::filesystem::path> chosen = std::nullopt;
  // The backups folder's caches, the dispatcher's; null (tests) reads every time.
  BackupFolder* folder = nullptr;
  // The files chosen in save dialogs, by token, the dispatcher's; null (tests) knows none.
  ChosenFiles* chosen_files = nullptr;
};

// The folder `ctx` names, or `fallback` made for this call alone.
BackupFolder& folder_of(const CommandContext& ctx, std::optional<BackupFolder>& fallback);

// An argument's kind, as the page's table names it: texto, lista, siNo.
enum class ArgKind { text, list, flag };

struct ArgSpec {
  const char* name;
  ArgKind kind;
  bool required = true;
};

// What a command answers, as the page's table names it.
enum class Returns {
  nothing,          // "nulo": null
  text,             // "texto"
  texts,            // "textos": a list of texts
  yes_no,           // "siNo": true or false
  summary,          // "resumen": an object of a backup's figures
  text_or_nothing,  // "texto|nulo"
  text_or_false,    // "texto|falso"
};

// The thread a command runs on. The bridge's messages arrive on the window's (main) thread, which
// hands each on by its row; a command asked for on another thread than its own is refused.
enum class Thread {
  worker,  // one at a time, in the order the page sent them: everything that reads or writes the data
  reader,  // beside the worker, so that it never waits behind a backup or a commit: reads of backup files
  main,    // the window's own thread, answered at once: toolkit work, which runs on no other thread
};

// The system dialog a command opens on the main thread before it runs; what the person chose reaches
// the handler as CommandContext::chosen. A backup file (*.json) or a spreadsheet file of movements
// (*.csv), saved or opened; or the print dialog, which the shell runs to its end on the main thread (the
// row's handler is never reached). A save dialog's command only names the file it proposes and answers
// a token for the chosen file (ChosenFiles): the contents follow in a command of their own, on the
// worker, so no file's text is parsed on the window's thread or made before the person chose.
enum class Dialog { none, save_file, open_file, save_text, open_text, print };

struct Command {
  std::string_view name;
  std::vector<ArgSpec> args;
  Returns result;
  Thread thread;
  Dialog dialog;
  Reply (*run)(const CommandContext& ctx, const nlohmann::json& args);
};

// Every command the page may call (commands.cpp).
const std::vector<Command>& command_table();
// The table as JSON ({name, args: [{name, type, optional}], result, thread, dialog} for each row), in
// the page's words for kinds and results: what `host-commands` compares with comandos.ts.
std::string command_table_json();

Reply reply_ok(nlohmann::json value = nullptr);
Reply reply_error(std::string text);

// Runs `command` with `args` (an object of arguments by name). Names compare exactly; a missing
// argument, or one of the wrong kind, is refused before the command runs.
Reply dispatch(const CommandContext& ctx, std::string_view command, const nlohmann::json& args);
inline Reply dispatch(const AppHandle& app, std::string_view command, const nlohmann::json& args) {
  return dispatch(CommandContext{app, nullptr}, command, args);
}

// The row of the message's command, judged on the text as the bridge script writes it
// ({"command":"…", first) without parsing it. So a commit of many megabytes (a worker's command with
// no dialog) is parsed on the worker alone, never on the window's thread. Null for anything else,
// which the worker parses and refuses.
const Command* command_of(std::string_view message);

// What the shell shows before a dialog command runs.
struct DialogRequest {
  Dialog dialog;
  std::string suggested_name;  // save_file, save_text: the file name the dialog proposes
};

class Dispatcher {
 public:
  explicit Dispatcher(AppHandle app, store::Database* db = nullptr)
      : app_(std::move(app)),
        db_(db),
        folder_(std::make_unique<BackupFolder>(app_)),
        chosen_files_(std::make_unique<ChosenFiles>()) {}

  // `message` is the page's JSON text {"command": …, "args": {…}}; `page_uri` is what the view shows.
  // The answer is JSON text: {"ok": result} or {"error": text}.
  // `on`: the thread this runs on (as the message's row says); a command of another is refused.
  // `chosen`: for a dialog command, the answer of its dialog, which must have been shown.
  std::string handle(std::string_view page_uri, std::string_view message, Thread on = Thread::worker,
                     const std::optional<std::optional<std::filesystem::path>>& chosen = std::nullopt) const;

  // On the main thread, for a message whose row opens a dialog: the dialog to show, or the answer
  // that refuses the call at once (another origin, bad arguments). It parses the whole message there:
  // whatever a dialog command carries is parsed on the window's thread, and again on the worker.
  std::variant<std::string, DialogRequest> before_dialog(std::string_view page_uri, std::string_view message) const;

  // The window that "window_theme" reaches, once it exists. Set and called on the main thread only.
  void on_window_theme(std::function<void(std::string_view)> apply) { app_.window_theme = std::move(apply); }
  // The system's notifications that "notify_due" reaches, once the application is registered. Main thread only.
  void on_notify(std::function<bool(std::string_view, std::string_view)> show) { app_.notify = std::move(show); }

  // The backups folder with its caches: the backup at close uses it too.
  BackupFolder& folder() const { return *folder_; }

 private:
  AppHandle app_;
  store::Database* db_;
  std::unique_ptr<BackupFolder> folder_;
  std::unique_ptr<ChosenFiles> chosen_files_;
};

}  // namespace kivo
