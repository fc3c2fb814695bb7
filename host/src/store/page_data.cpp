#include "page_data.hpp"

#include <nlohmann/json.hpp>

namespace kivo::store {

std::string page_data_json(Database& db) {
  using nlohmann::json;
  Slices slices;
  auto all = db.read_all();
  const bool read = all.ok();
  if (read) slices = std::move(all.value());
  std::string problem = db.problem();
  if (!read && problem.empty()) problem = "no se pudieron leer los datos (" + db.file().string() + "): " + all.error();
  const auto text = [](const std::string& s) { return json(s).dump(-1, ' ', false, json::error_handler_t::replace); };
  size_t size = 128 + problem.size();
  for (const auto& [k, v] : slices) size += k.size() + v.size() + 4;
  std::string out;
  out.reserve(size);
  out += "{\"problema\":";
  out += text(problem);
  out += ",\"leidos\":";
  out += read ? "true" : "false";
  out += ",\"migrar\":";
  out += read && slices.empty() ? "true" : "false";
  out += ",\"slices\":{";
  bool first = true;
  for (const auto& [k, v] : slices) {
    if (!first) out += ',';
    first = false;
    out += text(k);
    out += ':';
    out += v;  // one complete JSON value: checked when it was read
  }
  out += "}}";
  return out;
}

}  // namespace kivo::store
