#include "page_data.hpp"

#include <nlohmann/json.hpp>

namespace kivo::store {

std::string page_data_script(Database& db) {
  using nlohmann::json;
  Slices slices;
  bool migrate = false;
  std::string problem = db.problem();
  if (auto all = db.read_all(); all.ok()) {
    slices = std::move(all.value());
    migrate = slices.empty();
  } else if (problem.empty()) {
    problem = db.problem().empty() ? "no se pudieron leer los datos: " + all.error() : db.problem();
  }
  if (!db.problem().empty()) problem = db.problem();
  size_t size = 128 + problem.size();
  for (const auto& [k, v] : slices) size += k.size() + v.size() + 4;
  std::string out;
  out.reserve(size);
  out += "window.__KIVO_DB__={\"problema\":";
  out += json(problem).dump(-1, ' ', false, json::error_handler_t::replace);
  out += ",\"migrar\":";
  out += migrate ? "true" : "false";
  out += ",\"slices\":{";
  bool first = true;
  for (const auto& [k, v] : slices) {
    if (!first) out += ',';
    first = false;
    out += json(k).dump(-1, ' ', false, json::error_handler_t::replace);
    out += ':';
    out += v;  // checked to be JSON when it was written
  }
  out += "}};\n";
  return out;
}

}  // namespace kivo::store
