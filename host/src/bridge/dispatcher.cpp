#include "bridge/dispatcher.hpp"

#include "backup/files.hpp"
#include "backup/format.hpp"
#include "base/config.hpp"
#include "base/json.hpp"
#include "bridge/dialog_commands.hpp"

namespace kivo {
using nlohmann::json;

Reply reply_ok(json value) { return Reply{true, std::move(value), {}}; }
Reply reply_error(std::string text) { return Reply{false, nullptr, std::move(text)}; }

namespace {

const Command* row_named(std::string_view name) {
  for (const auto& c : command_table()) {
    if (c.name == name) return &c;
  }
  return nullptr;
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

// The first argument of `row` that `args` fails, or empty.
std::string check_args(const Command& row, const json& args) {
  for (const auto& wanted : row.args) {
    if (auto refused = check_arg(row.name, args, wanted); !refused.empty()) return refused;
  }
  return {};
}

// A call's text read as JSON: the command's name and its arguments (an empty object when none).
struct Parsed {
  json call;
  std::string error;  // set when the text is no call
  const std::string& name() const { return call["command"].get_ref<const std::string&>(); }
  const json& args() const {
    static const json no_args = json::object();
    const auto it = call.find("args");
    return it == call.end() || it->is_null() ? no_args : *it;
  }
};

Parsed parse_call(std::string_view message) {
  Parsed p{parse_json(message), {}};
  if (!p.call.is_object() || !p.call.contains("command") || !p.call["command"].is_string()) {
    p.error = "llamada inválida: falta el nombre del comando";
  }
  return p;
}

std::string answer_text(Reply reply) {
  json answer = json::object();
  if (reply.ok) {
    answer["ok"] = std::move(reply.value);
  } else {
    answer["error"] = std::move(reply.error);
  }
  // Texts from the system may not be valid UTF-8 in every locale: replace rather than fail.
  return write_json(answer);
}

// The page's words for the table's kinds, results, threads and dialogs, in the order of each enum.
constexpr const char* kKindWords[] = {"texto", "lista", "siNo"};
constexpr const char* kResultWords[] = {"nulo", "texto", "textos", "siNo", "resumen", "texto|nulo", "texto|falso"};
constexpr const char* kThreadWords[] = {"worker", "reader", "main"};
constexpr const char* kDialogWords[] = {"none", "save", "open", "save", "open", "print"};

template <std::size_t N, class E>
const char* word(const char* const (&words)[N], E value) {
  const auto i = static_cast<std::size_t>(value);
  return i < N ? words[i] : "";
}

}  // namespace

std::string command_table_json() {
  json rows = json::array();
  for (const auto& c : command_table()) {
    json args = json::array();
    for (const auto& a : c.args)
      args.push_back({{"name", a.name}, {"type", word(kKindWords, a.kind)}, {"optional", !a.required}});
    rows.push_back({{"name", c.name},
                    {"args", std::move(args)},
                    {"result", word(kResultWords, c.result)},
                    {"thread", word(kThreadWords, c.thread)},
                    {"dialog", word(kDialogWords, c.dialog)}});
  }
  return write_json(rows);
}

const Command* command_of(std::string_view message) {
  constexpr std::string_view head = R"({"command":")";
  if (!message.starts_with(head)) return nullptr;
  const std::string_view rest = message.substr(head.size());
  const auto end = rest.find('"');
  // The name must be followed by the next member: an escape inside the name ends it early and fails this.
  if (end == std::string_view::npos || end + 1 >= rest.size() || (rest[end + 1] != ',' && rest[end + 1] != '}')) {
    return nullptr;
  }
  return row_named(rest.substr(0, end));
}

BackupFolder& folder_of(const CommandContext& ctx, std::optional<BackupFolder>& fallback) {
  return ctx.folder != nullptr ? *ctx.folder : fallback.emplace(ctx.app);
}

bool is_own_origin(std::string_view uri) { return uri.starts_with(config::origin); }

Reply dispatch(const CommandContext& ctx, std::string_view command, const json& args) {
  const Command* row = row_named(command);
  if (row == nullptr) return reply_error("comando desconocido: " + std::string(command));
  if (auto refused = check_args(*row, args); !refused.empty()) return reply_error(refused);
  static const json no_args = json::object();
  return row->run(ctx, args.is_object() ? args : no_args);
}

std::string Dispatcher::handle(std::string_view page_uri, std::string_view message, Thread on,
                               const std::optional<std::optional<std::filesystem::path>>& chosen) const {
  return answer_text([&] {
    // The bridge writes files: only our own pages may use it.
    if (!is_own_origin(page_uri)) return reply_error("origen no permitido");
    const Parsed call = parse_call(message);
    if (!call.error.empty()) return reply_error(call.error);
    const std::string& command = call.name();
    // Each command on its own thread only: the database is never touched from two threads, the toolkit
    // from none but the main one; and a dialog command only with its dialog's answer.
    if (const Command* row = row_named(command)) {
      if (row->thread != on || (row->dialog != Dialog::none) != chosen.has_value()) {
        return reply_error("llamada inválida: " + command);
      }
    }
    return dispatch(CommandContext{app_, db_, chosen.value_or(std::nullopt), folder_.get(), chosen_files_.get()},
                    command, call.args());
  }());
}

std::variant<std::string, DialogRequest> Dispatcher::before_dialog(std::string_view page_uri,
                                                                   std::string_view message) const {
  if (!is_own_origin(page_uri)) return answer_text(reply_error("origen no permitido"));
  const Parsed call = parse_call(message);
  if (!call.error.empty()) return answer_text(reply_error(call.error));
  const Command* row = row_named(call.name());
  if (row == nullptr || row->dialog == Dialog::none)
    return answer_text(reply_error("llamada inválida: " + call.name()));
  const json& args = call.args();
  if (auto refused = check_args(*row, args); !refused.empty()) return answer_text(reply_error(refused));
  DialogRequest request{row->dialog, {}};
  if (row->dialog == Dialog::save_file) {
    // The proposed name passes the same check as any backup name; the person may change it.
    const auto name = args.find("name");
    const auto checked =
        name != args.end() && name->is_string() ? check_backup_name(name->get_ref<const std::string&>()) : std::nullopt;
    request.suggested_name = checked.value_or(std::string(kExportName));
  } else if (row->dialog == Dialog::save_text) {
    const auto name = args.find("name");
    request.suggested_name =
        csv_name(name != args.end() && name->is_string() ? name->get_ref<const std::string&>() : "");
  }
  return request;
}

}  // namespace kivo
