// "The newest backup already holds this data": decided here only, for every caller (the page's backup
// after a change, the backup at close), with the one cache of it: the newest backup this process wrote
// or read and the fingerprint of its data, so that a run that made it does not read it back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/data_home.hpp"
#include "store/database.hpp"

namespace kivo {

// A fingerprint of a backup's data: its "kivoFin_" entries with their stored texts, in key order.
// Equal data, equal fingerprint; a plain number, boolean or null counts as its JSON text. The file's
// text is read without building it; nothing when it is no backup that can be read.
std::optional<std::uint64_t> file_fingerprint(std::string_view file);
std::uint64_t data_fingerprint(const store::Slices& slices);

// True when the newest stamped backup of the folder holds data of this fingerprint (compared entry by
// entry, in any order). False when there is none or it cannot be read: one backup too many is harmless.
bool newest_holds(const DataHome& app, std::uint64_t fingerprint);

// `name` was just written with data of this fingerprint: it is the newest now.
void remember_newest_backup(const std::string& name, std::uint64_t fingerprint);

// Forgets the newest backup remembered: a file was written or deleted by other means.
void forget_newest_backup();

}  // namespace kivo
