// What a backup holds, in a few bytes: the panel shows it beside each file without the whole file
// crossing the bridge.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "base/data_home.hpp"
#include "base/result.hpp"

namespace kivo {

// {"movimientos": the length of the list stored as "kivoFin_movs" (0 when there is none),
//  "saldos": the stored text of "kivoFin_saldos" or null, "tasa": the stored text of "kivoFin_tasa"
//  or null}. Fails as backup_read does, and with kInvalidBackup when the file is no JSON object.
// Read afresh each time: the folder keeps them (folder.hpp).
Result<nlohmann::json> backup_summary(const DataHome& app, std::string_view name);

}  // namespace kivo
