// A backup file read without building its tree: the summaries, the comparison with the newest
// backup and the restore all go through here, so no file (however deep, however large up to the
// reader's limit) costs more than its stored texts in memory or any depth of the stack.
//
// The format is shallow: {"app","ver","ts","data": {"kivoFin_<slice>": "<the slice's JSON text>"}},
// and a slice's text holds a list of flat records, a map of balances, a number or a text. Anything
// nested deeper than kMaxDepth (in the file or in a slice's text) is no backup of ours.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "store/database.hpp"

namespace kivo {

inline constexpr std::size_t kMaxDepth = 32;
inline constexpr std::string_view kTooDeep =
    "la copia tiene datos anidados a más de 32 niveles: no es una copia de KIVO";
// Fifty years of a hundred movements a day; 200,000 is a large household's decade.
inline constexpr std::size_t kMaxRecords = 2'000'000;
inline constexpr std::string_view kTooMany =
    "la copia tiene una lista de más de 2.000.000 de registros: no es una copia de KIVO";

// How a "kivoFin_" member of "data" is written in the file.
enum class EntryKind {
  text,      // a JSON string: the stored text itself
  scalar,    // a number, true, false or null: an early release's stored text, taken as its JSON text
  not_text,  // a list or an object where a text belongs (its content is skipped, never kept)
};

// Called for each "kivoFin_" member of the file's "data", in the file's order; `text` may be moved
// from. Returning false stops the reading (and read_backup then succeeds with what was seen).
using EntryVisitor = std::function<bool(std::string& key, std::string& text, EntryKind kind)>;

// Reads the file's text. Fails with kInvalidBackup when it is no JSON object and with kTooDeep past
// the depth limit. A file without a "data" object visits nothing.
Done read_backup(std::string_view file, const EntryVisitor& visit);

// What a slice's stored text is, read without building it.
struct TextShape {
  bool json = false;      // one complete JSON value within the depth limit
  bool too_deep = false;  // refused for its depth
  char kind = 0;          // its outermost value: 'a' list, 'o' object, 's' text, 'n' number, 'b' true/false, 'z' null
  std::size_t elements = 0;  // a list's or an object's top-level members
};
TextShape shape_of(std::string_view text);

// The reason a restore cannot use this member of "data" (in Spanish, for the person), or nothing
// when it can: the known slices must hold the JSON text of their own shape (a list for the lists, an
// object for the balances, a number for the rate, a text for the theme); any other "kivoFin_" entry
// any JSON within the depth limit. An empty text is no entry (the store reads it as missing).
std::optional<std::string> entry_problem(std::string_view key, std::string_view text, EntryKind kind);

// The changes a restore of this file makes (none for a file without "data", which restores nothing
// as it always did); fails with the first reason it cannot be used. `file` is released once read: at most the file and
// its texts are held together, for the time of the reading.
Result<std::vector<store::Change>> restore_changes(std::string file);

}  // namespace kivo
