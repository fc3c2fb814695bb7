#include "backup_summary.hpp"

#include "backup.hpp"

namespace kivo {
using nlohmann::json;

namespace {

// The stored text of entry `key` of "data", or null.
json stored_text(const json& data, const char* key) {
  const auto it = data.find(key);
  return it != data.end() && it->is_string() ? *it : json();
}

}  // namespace

Result<json> backup_summary(const AppHandle& app, std::string_view name) {
  auto text = backup_read(app, name);
  if (!text.ok()) return Result<json>::failure(text.error());
  const json file = json::parse(text.value(), nullptr, /*allow_exceptions=*/false);
  if (!file.is_object()) return Result<json>::failure(std::string(kInvalidBackup));
  const auto data_it = file.find("data");
  const json data = data_it != file.end() && data_it->is_object() ? *data_it : json::object();
  const json movs_text = stored_text(data, "kivoFin_movs");
  std::size_t movs = 0;
  if (movs_text.is_string()) {
    const json list = json::parse(movs_text.get_ref<const std::string&>(), nullptr, false);
    if (list.is_array()) movs = list.size();
  }
  return Result<json>::success(json{{"movimientos", movs},
                                    {"saldos", stored_text(data, "kivoFin_saldos")},
                                    {"tasa", stored_text(data, "kivoFin_tasa")}});
}

}  // namespace kivo
