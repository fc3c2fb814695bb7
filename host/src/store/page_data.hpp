// The script that hands the stored slices to the page before the UI script runs (served as
// kivo://app/datos.js, which index.html loads just before app.js):
//   window.__KIVO_DB__ = {"problema": text or "", "migrar": bool, "slices": {"kivoFin_x": value, …}}
// Each value is the stored JSON text itself, so the page gets its data parsed by the engine with no
// second copy as a string. "migrar" is true when the database holds nothing yet: the page then
// moves what an earlier release kept in the web view's storage.
#pragma once

#include <string>

#include "database.hpp"

namespace kivo::store {

std::string page_data_script(Database& db);

}  // namespace kivo::store
