// The command table: every command the page may send, one row each. Read a row as: name, arguments
// (checked before the handler runs; optional ones say so), result, thread, dialog, handler.
#include "backup/files.hpp"
#include "backup/same_data.hpp"
#include "backup/summary.hpp"
#include "bridge/dispatcher.hpp"
#include "bridge/handlers.hpp"

namespace kivo {
using nlohmann::json;

namespace {

template <class T>
Reply from(Result<T> r) {
  if (!r.ok()) return reply_error(r.error());
  if constexpr (std::is_same_v<T, std::monostate>) {
    return reply_ok();
  } else {
    return reply_ok(json(std::move(r.value())));
  }
}

const std::string& arg_text(const json& args, const char* name) { return args.at(name).get_ref<const std::string&>(); }

// The handlers of the backup folder's commands and of the window's. A backup the page wrote itself
// (its data ahead of the database's) is followed by the rotation, as every backup is.
Reply on_write(const CommandContext& c, const json& a) {
  const auto& contents = arg_text(a, "contents");
  auto written = backup_write(c.app, arg_text(a, "name"), contents);
  if (!written.ok()) return reply_error(told(kBackupNotWritten, written.error()));
  std::optional<BackupFolder> fallback;
  BackupFolder& folder = folder_of(c, fallback);
  if (const auto f = file_fingerprint(contents)) folder.remember(written.value(), *f);
  if (is_own_form(written.value())) folder.rotate();
  return reply_ok(written.value());
}
Reply on_read(const CommandContext& c, const json& a) { return from(backup_read(c.app, arg_text(a, "name"))); }
Reply on_list(const CommandContext& c, const json&) { return from(backup_list(c.app)); }
Reply on_delete(const CommandContext& c, const json& a) { return from(backup_delete(c.app, arg_text(a, "name"))); }
Reply on_summary(const CommandContext& c, const json& a) {
  std::optional<BackupFolder> fallback;
  return from(folder_of(c, fallback).summary(arg_text(a, "name")));
}
Reply on_theme(const CommandContext& c, const json& a) {
  const auto& theme = arg_text(a, "theme");
  if (theme != "dark" && theme != "light") return reply_error("window_theme: tema desconocido");
  if (c.app.window_theme) c.app.window_theme(theme);
  return reply_ok();
}

// A notification's texts are the page's own, short: one line of title, a few of body.
constexpr std::size_t kNotifyTitleMax = 200;
constexpr std::size_t kNotifyBodyMax = 2000;

Reply on_notify(const CommandContext& c, const json& a) {
  const auto& title = arg_text(a, "title");
  const auto& body = arg_text(a, "body");
  if (title.empty() || title.size() > kNotifyTitleMax || body.size() > kNotifyBodyMax)
    return reply_error("notify_due: aviso sin título o demasiado largo");
  if (!c.app.notify || !c.app.notify(title, body)) return reply_error("notify_due: el sistema no recibe avisos");
  return reply_ok();
}

Reply on_print(const CommandContext&, const json&) { return reply_error("print_page: solo la ventana imprime"); }

constexpr bool kOptional = false;
constexpr auto kText = ArgKind::text, kList = ArgKind::list, kFlag = ArgKind::flag;

// clang-format off
std::vector<Command> make_table() {
  using R = Returns;
  using T = Thread;
  using D = Dialog;
  return {
    // Answers the name written: a backup's own name already taken moves to the next free second. Then
    // the rotation: the host alone deletes backups (backup_delete stays for the person's own choice).
    {"backup_write", {{"name", kText}, {"contents", kText}}, R::text, T::worker, D::none, on_write},
    {"backup_read", {{"name", kText}}, R::text, T::worker, D::none, on_read},
    {"backup_list", {}, R::texts, T::worker, D::none, on_list},
    {"backup_delete", {{"name", kText}}, R::nothing, T::worker, D::none, on_delete},
    // Only reads, and the panel asks for eight at once: a backup asked for meanwhile must not wait behind them.
    {"backup_summary", {{"name", kText}}, R::summary, T::reader, D::none, on_summary},
    // A file is chosen before it is made: the save dialog (in the theme window_theme last gave),
    // answered at once with a token for the chosen file, or null when the person cancelled; then the
    // contents the page built meanwhile, with that token (used once), written on the worker.
    {"backup_export_choose", {{"name", kText}}, R::text_or_nothing, T::main, D::save_file,
     handlers::backup_export_choose},
    {"backup_export", {{"token", kText}, {"contents", kText}}, R::nothing, T::worker, D::none,
     handlers::backup_export},
    // The open dialog first, then the chosen file read on the worker.
    {"backup_import", {}, R::text_or_nothing, T::worker, D::open_file, handlers::backup_import},
    // A spreadsheet (CSV) of movements: chosen, then written, in the same two steps (by the file layer:
    // it is no backup).
    {"text_export_choose", {{"name", kText}}, R::text_or_nothing, T::main, D::save_text,
     handlers::text_export_choose},
    {"text_export", {{"token", kText}, {"contents", kText}}, R::nothing, T::worker, D::none, handlers::text_export},
    // Or written as the page makes it: its parts in order with that token, each appended to a temporary
    // file, then closed (`keep`: synced and put in place; else removed). A failed part removes the file.
    {"text_export_part", {{"token", kText}, {"contents", kText}}, R::nothing, T::worker, D::none,
     handlers::text_export_part},
    {"text_export_close", {{"token", kText}, {"keep", kFlag}}, R::nothing, T::worker, D::none,
     handlers::text_export_close},
    // The open dialog, then the chosen spreadsheet read on the worker (bounded, converted to UTF-8).
    {"text_import", {}, R::text_or_nothing, T::worker, D::open_text, handlers::text_import},
    {"store_commit", {{"changes", kList}, {"import", kFlag, kOptional}}, R::text_or_nothing, T::worker, D::none,
     handlers::store_commit},
    {"store_restore", {{"name", kText, kOptional}, {"contents", kText, kOptional}, {"antes", kText, kOptional}},
     R::text_or_nothing, T::worker, D::none, handlers::store_restore},
    // `motivo` "borrar" or "restaurar": the copy of just before a reset or a restore, kept 30 days.
    {"store_backup", {{"name", kText}, {"if_changed", kFlag, kOptional}, {"motivo", kText, kOptional}},
     R::text_or_false, T::worker, D::none, handlers::store_backup},
    // The page printed through the system's print dialog: toolkit work, so the shell runs it on the main
    // thread and answers when the printing is over (true printed, false cancelled).
    {"print_page", {}, R::yes_no, T::main, D::print, on_print},
    // The window's own parts follow the page's theme: toolkit work, so on the main thread.
    {"window_theme", {{"theme", kText}}, R::nothing, T::main, D::none, on_theme},
    // A desktop notification of what is due (GNotification, under the app's own id): toolkit work.
    {"notify_due", {{"title", kText}, {"body", kText}}, R::nothing, T::main, D::none, on_notify},
  };
}
// clang-format on

}  // namespace

const std::vector<Command>& command_table() {
  static const std::vector<Command> table = make_table();
  return table;
}

}  // namespace kivo
