// The stored slices as the page receives them at start (served as kivo://app/datos.json, which the
// page fetches as soon as its first script runs and parses as JSON, never runs as script):
//   {"problema": text or "", "leidos": bool, "migrar": bool, "slices": {"kivoFin_x": value, …}}
// Each value is the stored JSON text itself, checked when it was read. "leidos" is false when the
// data could not be read: the page then shows the example data, says so, and saves nothing. "migrar"
// is true when the database holds nothing yet: the page then moves what an earlier release kept in
// the web view's storage.
#pragma once

#include <string>

#include "store/database.hpp"

namespace kivo::store {

std::string page_data_json(Database& db);

}  // namespace kivo::store
