#include "dispatcher.hpp"

#include "backup.hpp"
#include "backup_summary.hpp"
#include "config.hpp"
#include "store/backup_file.hpp"

namespace kivo {
using nlohmann::json;

Reply reply_ok(json value) { return Reply{true, std::move(value), {}}; }
Reply reply_error(std::string text) { return Reply{false, nullptr, std::move(text)}; }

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

const std::string& text(const json& args, const char* name) { return args.at(name).get_ref<const std::string&>(); }

// Each row: name, arguments, handler, and the thread it runs on (the worker unless the row says so;
// the database's commands in store/commands.cpp all run there).
std::vector<Command> make_table() {
  std::vector<Command> t = {
      // Answers the name written: a backup's own name already taken moves to the next free second.
      {"backup_write",
       {{"name", ArgKind::text}, {"contents", ArgKind::text}},
       [](const CommandContext& c, const json& a) {
         store::forget_newest_backup();
         return from(backup_write(c.app, text(a, "name"), text(a, "contents")));
       }},
      {"backup_read",
       {{"name", ArgKind::text}},
       [](const CommandContext& c, const json& a) { return from(backup_read(c.app, text(a, "name"))); }},
      {"backup_list", {}, [](const CommandContext& c, const json&) { return from(backup_list(c.app)); }},
      // Only reads, and the panel asks for eight at once: a backup asked for meanwhile must not wait behind them.
      {"backup_summary",
       {{"name", ArgKind::text}},
       [](const CommandContext& c, const json& a) { return from(backup_summary(c.app, text(a, "name"))); },
       Thread::reader},
      {"backup_delete",
       {{"name", ArgKind::text}},
       [](const CommandContext& c, const json& a) {
         store::forget_newest_backup();
         return from(backup_delete(c.app, text(a, "name")));
       }},
      {"window_theme",
       {{"theme", ArgKind::text}},
       [](const CommandContext& c, const json& a) {
         const auto& theme = text(a, "theme");
         if (theme != "dark" && theme != "light") return reply_error("window_theme: tema desconocido");
         if (c.app.window_theme) c.app.window_theme(theme);
         return reply_ok();
       },
       Thread::main},
  };
  add_store_commands(t);
  return t;
}

// The text that refuses an argument, or empty when it is acceptable.
std::string check_arg(std::string_view command, const json& args, const ArgSpec& wanted) {
  const auto it = args.is_object() ? args.find(wanted.name) : args.end();
  const std::string head = std::string(command) + ": ";
  if (it == args.end()) return wanted.required ? head + "falta el argumento \"" + wanted.name + "\"" : std::string();
  if (it->is_null() && !wanted.required) return {};
  switch (wanted.kind) {
    case ArgKind::text:
      return it->is_string() ? "" : head + "el argumento \"" + wanted.name + "\" no es un texto";
    case ArgKind::list:
      return it->is_array() ? "" : head + "el argumento \"" + wanted.name + "\" no es una lista";
    case ArgKind::flag:
      return it->is_boolean() ? "" : head + "el argumento \"" + wanted.name + "\" no es un sí o no";
  }
  return {};
}

}  // namespace

const std::vector<Command>& command_table() {
  static const std::vector<Command> table = make_table();
  return table;
}

Thread thread_for(std::string_view message) {
  constexpr std::string_view head = R"({"command":")";
  if (!message.starts_with(head)) return Thread::worker;
  const std::string_view rest = message.substr(head.size());
  const auto end = rest.find('"');
  // The name must be followed by the next member: an escape inside the name ends it early and fails this.
  if (end == std::string_view::npos || end + 1 >= rest.size() || (rest[end + 1] != ',' && rest[end + 1] != '}')) {
    return Thread::worker;
  }
  const std::string_view name = rest.substr(0, end);
  for (const auto& c : command_table()) {
    if (c.name == name) return c.thread;
  }
  return Thread::worker;
}

bool is_own_origin(std::string_view uri) { return uri.starts_with(config::origin); }

Reply dispatch(const CommandContext& ctx, std::string_view command, const json& args) {
  for (const auto& c : command_table()) {
    if (c.name != command) continue;
    for (const auto& wanted : c.args) {
      if (auto refused = check_arg(command, args, wanted); !refused.empty()) return reply_error(refused);
    }
    static const json no_args = json::object();
    return c.run(ctx, args.is_object() ? args : no_args);
  }
  return reply_error("comando desconocido: " + std::string(command));
}

std::string Dispatcher::handle(std::string_view page_uri, std::string_view message, Thread on) const {
  Reply reply = [&] {
    // The bridge writes files: only our own pages may use it.
    if (!is_own_origin(page_uri)) return reply_error("origen no permitido");
    const json call = json::parse(message, nullptr, /*allow_exceptions=*/false);
    if (!call.is_object() || !call.contains("command") || !call["command"].is_string()) {
      return reply_error("llamada inválida: falta el nombre del comando");
    }
    static const json no_args = json::object();
    const auto args = call.find("args");
    const json& given = args == call.end() || args->is_null() ? no_args : *args;
    const auto& command = call["command"].get_ref<const std::string&>();
    // Each command on its own thread only: the database is never touched from two threads, the toolkit
    // from none but the main one.
    for (const auto& c : command_table()) {
      if (c.name == command && c.thread != on) return reply_error("llamada inválida: " + command);
    }
    return dispatch(CommandContext{app_, db_}, command, given);
  }();
  json answer = json::object();
  if (reply.ok) {
    answer["ok"] = std::move(reply.value);
  } else {
    answer["error"] = std::move(reply.error);
  }
  // Texts from the system may not be valid UTF-8 in every locale: replace rather than fail.
  return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace kivo
