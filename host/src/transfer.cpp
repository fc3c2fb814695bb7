#include "transfer.hpp"

#include <nlohmann/json.hpp>

#include "backup.hpp"

namespace kivo {
using nlohmann::json;

namespace {

std::string answer(bool ok, json value) {
  json a = json::object();
  a[ok ? "ok" : "error"] = std::move(value);
  return a.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A proposed spreadsheet name: a plain file name ending in ".csv", else a safe default. The page
// suggests it; the person may change it in the dialog.
std::string csv_name(const std::string& name) {
  const bool plain = !name.empty() && name.size() <= 120 && name.find_first_of("/\\:") == std::string::npos &&
                     name.front() != '.' && name.ends_with(".csv");
  return plain ? name : "movimientos.csv";
}

}  // namespace

std::optional<TransferCall> transfer_call(std::string_view message) {
  const json call = json::parse(message, nullptr, /*allow_exceptions=*/false);
  if (!call.is_object()) return std::nullopt;
  const auto command = call.find("command");
  if (command == call.end() || !command->is_string()) return std::nullopt;
  const auto args = call.find("args");
  const bool dark = args != call.end() && args->is_object() && args->value("tema", json()) == "dark";
  if (*command == "backup_import") return TransferCall{TransferCall::Kind::open, {}, {}, dark};
  if (*command != "backup_export" && *command != "text_export") return std::nullopt;
  if (args == call.end() || !args->is_object()) return std::nullopt;
  const auto name = args->find("name");
  const auto contents = args->find("contents");
  if (name == args->end() || !name->is_string() || contents == args->end() || !contents->is_string()) {
    return std::nullopt;
  }
  if (*command == "text_export") {
    return TransferCall{TransferCall::Kind::save_text, csv_name(name->get<std::string>()), contents->get<std::string>(),
                        dark};
  }
  // The proposed name passes the same check as any backup name; the person may change it.
  const auto checked = check_backup_name(name->get<std::string>());
  return TransferCall{TransferCall::Kind::save, checked.value_or("kivo-finanzas.json"), contents->get<std::string>(),
                      dark};
}

std::string transfer_answer(const TransferCall& call, const std::optional<std::filesystem::path>& chosen) {
  if (call.kind != TransferCall::Kind::open) {
    if (!chosen) return answer(true, false);
    const Done written = backup_write_path(*chosen, call.contents);
    return written.ok() ? answer(true, true) : answer(false, written.error());
  }
  if (!chosen) return answer(true, nullptr);
  auto read = backup_read_path(*chosen);
  return read.ok() ? answer(true, std::move(read.value())) : answer(false, read.error());
}

}  // namespace kivo
