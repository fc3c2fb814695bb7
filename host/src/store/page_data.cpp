/*
 * Builds the page's start data as one JSON text by appending, so stored values go in without being
 * parsed again. A failed read still gives a complete object, with the reason and no slices.
 */
#include "store/page_data.hpp"

#include "base/json.hpp"

namespace kivo::store {

std::string page_data_json(Database& db) {
  Slices slices;
  auto all = db.read_all();
  const bool read = all.ok();
  if (read) slices = std::move(all.value());
  // Asked after read_all, which may reconnect and so set or clear the problem.
  std::string problem = db.problem();
  if (!read && problem.empty()) problem = "no se pudieron leer los datos (" + db.file().string() + "): " + all.error();
  size_t size = 128 + problem.size();
  for (const auto& [k, v] : slices) size += k.size() + v.size() + 4;
  std::string out;
  out.reserve(size);
  out += "{\"problema\":";
  append_json_text(out, problem);
  out += ",\"leidos\":";
  out += read ? "true" : "false";
  out += ",\"migrar\":";
  // An unreadable database also leaves slices empty, so read must hold too.
  out += read && slices.empty() ? "true" : "false";
  out += ",\"apartado\":";
  if (db.found_aside().empty()) {
    out += "null";
  } else {
    append_json_text(out, db.found_aside());
  }
  out += ",\"slices\":{";
  bool first = true;
  for (const auto& [k, v] : slices) {
    if (!first) out += ',';
    first = false;
    append_json_text(out, k);
    out += ':';
    out += v;  // one complete JSON value: checked when it was read
  }
  out += "}}";
  return out;
}

}  // namespace kivo::store
