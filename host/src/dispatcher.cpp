#include "dispatcher.hpp"

#include <optional>

#include "backup.hpp"
#include "backup_summary.hpp"
#include "config.hpp"

namespace kivo {
using nlohmann::json;

namespace {

Reply fail(std::string text) { return Reply{false, nullptr, std::move(text)}; }

template <class T>
Reply from(Result<T> r) {
  if (!r.ok()) return fail(r.error());
  if constexpr (std::is_same_v<T, std::monostate>) {
    return Reply{true, nullptr, {}};
  } else {
    return Reply{true, json(std::move(r.value())), {}};
  }
}

// Reads the text argument `name` of `command`, or says what is wrong with it.
struct TextArg {
  std::optional<std::string> value;
  std::string error;
};

TextArg text_arg(std::string_view command, const json& args, const char* name) {
  const auto it = args.is_object() ? args.find(name) : args.end();
  if (!args.is_object() || it == args.end()) {
    return {std::nullopt, std::string(command) + ": falta el argumento \"" + name + "\""};
  }
  if (!it->is_string()) {
    return {std::nullopt, std::string(command) + ": el argumento \"" + name + "\" no es un texto"};
  }
  return {it->get<std::string>(), {}};
}

}  // namespace

bool is_own_origin(std::string_view uri) { return uri.starts_with(config::origin); }

Reply dispatch(const AppHandle& app, std::string_view command, const json& args) {
  if (command == "backup_write") {
    auto name = text_arg(command, args, "name");
    if (!name.value) return fail(name.error);
    auto contents = text_arg(command, args, "contents");
    if (!contents.value) return fail(contents.error);
    return from(backup_write(app, *name.value, *contents.value));
  }
  if (command == "backup_read") {
    auto name = text_arg(command, args, "name");
    if (!name.value) return fail(name.error);
    return from(backup_read(app, *name.value));
  }
  if (command == "backup_list") return from(backup_list(app));
  if (command == "backup_summary") {
    auto name = text_arg(command, args, "name");
    if (!name.value) return fail(name.error);
    return from(backup_summary(app, *name.value));
  }
  if (command == "backup_delete") {
    auto name = text_arg(command, args, "name");
    if (!name.value) return fail(name.error);
    return from(backup_delete(app, *name.value));
  }
  if (command == "window_theme") {
    auto theme = text_arg(command, args, "theme");
    if (!theme.value) return fail(theme.error);
    if (*theme.value != "dark" && *theme.value != "light") return fail("window_theme: tema desconocido");
    if (app.window_theme) app.window_theme(*theme.value);
    return Reply{true, nullptr, {}};
  }
  return fail("comando desconocido: " + std::string(command));
}

std::string Dispatcher::handle(std::string_view page_uri, std::string_view message) const {
  Reply reply = [&] {
    // The bridge writes files: only our own pages may use it.
    if (!is_own_origin(page_uri)) return fail("origen no permitido");
    const json call = json::parse(message, nullptr, /*allow_exceptions=*/false);
    if (!call.is_object() || !call.contains("command") || !call["command"].is_string()) {
      return fail("llamada inválida: falta el nombre del comando");
    }
    static const json no_args = json::object();
    const auto args = call.find("args");
    const json& given = args == call.end() || args->is_null() ? no_args : *args;
    return dispatch(app_, call["command"].get<std::string>(), given);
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
