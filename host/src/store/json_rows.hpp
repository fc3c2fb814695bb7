// A JSON array text cut into the texts of its elements, byte for byte, so that a list slice can be
// kept row by row and put together again exactly as the page wrote it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivo::store {

// The element texts of `text` when it is a compact array ("[" elements joined by "," "]", no
// spacing between them) of valid JSON; nothing otherwise.
std::optional<std::vector<std::string_view>> split_compact_array(std::string_view text);

// "[" + rows joined by "," + "]".
std::string join_rows(const std::vector<std::string>& rows);

}  // namespace kivo::store
