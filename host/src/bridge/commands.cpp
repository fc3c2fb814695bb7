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

constexpr bool kOptional = false;

std::vector<Command> make_table() {
  constexpr auto text = ArgKind::text, list = ArgKind::list, flag = ArgKind::flag;
  using R = Returns;
  return {
      // Answers the name written: a backup's own name already taken moves to the next free second.
      {"backup_write",
       {{"name", text}, {"contents", text}},
       R::text,
       Thread::worker,
       Dialog::none,
       [](const CommandContext& c, const json& a) {
         forget_newest_backup();
         return from(backup_write(c.app, arg_text(a, "name"), arg_text(a, "contents")));
       }},
      {"backup_read",
       {{"name", text}},
       R::text,
       Thread::worker,
       Dialog::none,
       [](const CommandContext& c, const json& a) { return from(backup_read(c.app, arg_text(a, "name"))); }},
      {"backup_list",
       {},
       R::texts,
       Thread::worker,
       Dialog::none,
       [](const CommandContext& c, const json&) { return from(backup_list(c.app)); }},
      {"backup_delete",
       {{"name", text}},
       R::nothing,
       Thread::worker,
       Dialog::none,
       [](const CommandContext& c, const json& a) {
         forget_newest_backup();
         return from(backup_delete(c.app, arg_text(a, "name")));
       }},
      // Only reads, and the panel asks for eight at once: a backup asked for meanwhile must not wait behind them.
      {"backup_summary",
       {{"name", text}},
       R::summary,
       Thread::reader,
       Dialog::none,
       [](const CommandContext& c, const json& a) { return from(backup_summary(c.app, arg_text(a, "name"))); }},
      // The save dialog first (in the page's theme, `tema`), then the file written on the worker.
      {"backup_export",
       {{"name", text}, {"contents", text}, {"tema", text, kOptional}},
       R::yes_no,
       Thread::worker,
       Dialog::save_file,
       handlers::backup_export},
      // The open dialog first, then the chosen file read on the worker.
      {"backup_import",
       {{"tema", text, kOptional}},
       R::text_or_nothing,
       Thread::worker,
       Dialog::open_file,
       handlers::backup_import},
      {"store_commit",
       {{"changes", list}, {"import", flag, kOptional}},
       R::text_or_nothing,
       Thread::worker,
       Dialog::none,
       handlers::store_commit},
      {"store_restore",
       {{"name", text, kOptional}, {"contents", text, kOptional}, {"antes", text, kOptional}},
       R::text_or_nothing,
       Thread::worker,
       Dialog::none,
       handlers::store_restore},
      {"store_backup",
       {{"name", text}, {"if_changed", flag, kOptional}},
       R::text_or_false,
       Thread::worker,
       Dialog::none,
       handlers::store_backup},
      // The window's own parts follow the page's theme: toolkit work, so on the main thread.
      {"window_theme",
       {{"theme", text}},
       R::nothing,
       Thread::main,
       Dialog::none,
       [](const CommandContext& c, const json& a) {
         const auto& theme = arg_text(a, "theme");
         if (theme != "dark" && theme != "light") return reply_error("window_theme: tema desconocido");
         if (c.app.window_theme) c.app.window_theme(theme);
         return reply_ok();
       }},
  };
}

}  // namespace

const std::vector<Command>& command_table() {
  static const std::vector<Command> table = make_table();
  return table;
}

}  // namespace kivo
