// "A backup already holds this data": the fingerprints it is decided by, for every caller (the page's
// backup after a change, the backup at close, the rotation's "never two of the same data in a row").
// The one cache of it is the folder's (folder.hpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/database.hpp"

namespace kivo {

// A fingerprint of a backup's data: its "kivoFin_" entries with their stored texts, in key order.
// Equal data, equal fingerprint; a plain number, boolean or null counts as its JSON text. The file's
// text is read without building it; nothing when it is no backup that can be read.
std::optional<std::uint64_t> file_fingerprint(std::string_view file);
std::uint64_t data_fingerprint(const store::Slices& slices);

// A hash of a text given in pieces: the same for the same bytes however they are cut, so a text read
// row by row and the same text read whole from a file hash alike.
class TextHash {
 public:
  void add(std::string_view bytes);
  std::uint64_t value() const;

 private:
  void block(const unsigned char* p);
  std::uint64_t lanes_[4] = {0x9e3779b185ebca87ULL, 0xc2b2ae3d27d4eb4fULL, 0x165667b19e3779f9ULL,
                             0x85ebca77c2b2ae63ULL};
  unsigned char held_[32] = {};
  std::size_t count_ = 0;  // of held_
  std::uint64_t length_ = 0;
};

// The keys a fingerprint of data counts: its "kivoFin_" entries.
bool fingerprinted(std::string_view key);
// A slice held empty whose absence means the same (backup/slices.hpp): the same data as a backup without it.
bool empty_as_missing(std::string_view key, std::string_view text);
// The fingerprint of entries given as their keys and the TextHash of their texts, in any order; an
// entry without a hash counts as missing (as the last of its key, it takes the key out).
std::uint64_t fingerprint_of(std::vector<std::pair<std::string, std::optional<std::uint64_t>>> hashed);

}  // namespace kivo
