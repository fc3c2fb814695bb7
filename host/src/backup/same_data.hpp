// "A backup already holds this data": the fingerprints it is decided by, for every caller (the page's
// backup after a change, the backup at close, the rotation's "never two of the same data in a row").
// The one cache of it is the folder's (folder.hpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/database.hpp"

namespace kivo {

// A fingerprint of a backup's data: its "kivoFin_" entries with their stored texts, in key order.
// Equal data, equal fingerprint; a plain number, boolean or null counts as its JSON text. The file's
// text is read without building it; nothing when it is no backup that can be read.
std::optional<std::uint64_t> file_fingerprint(std::string_view file);
std::uint64_t data_fingerprint(const store::Slices& slices);

}  // namespace kivo
