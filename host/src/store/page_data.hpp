// The stored slices as the page receives them at start (served as kivo://app/datos.json, which the
// page fetches as soon as its first script runs and parses as JSON, never runs as script):
//   {"problema": text or "", "leidos": bool, "migrar": bool, "apartado": name or null,
//    "slices": {"kivoFin_x": value, …}}
// Each value is the stored JSON text itself, checked when it was read. "leidos" is false when the
// data could not be read: the page then shows the example data, says so, and saves nothing. "migrar"
// is true when the database holds nothing yet: the page then moves what an earlier release kept in
// the web view's storage. "apartado" names a damaged data file an earlier start set aside
// ("datos.sqlite3.danado-…") when this start found no database: not a first start, though it looks
// like one; the page says so and offers the newest backup.
#pragma once

#include <string>

#include "store/database.hpp"

namespace kivo::store {

std::string page_data_json(Database& db);

}  // namespace kivo::store
