// JSON in the host: nlohmann-json's values, but its reader and writer (the bulk of its code) are made
// in one translation unit, json.cpp; everything else reads and writes through these functions.
// append_json_text writes a text the way the page's JSON.stringify does, so the backups the host writes
// and the data script it serves come out byte for byte as the page's own.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace kivo {

// The value `text` holds, or a discarded value (is_discarded(); no object, no list) when it is no JSON.
nlohmann::json parse_json(std::string_view text);
// True when `text` is one complete JSON value.
bool is_json_text(std::string_view text);
// Compact JSON; bytes that are no UTF-8 (a system's text in some locales) become U+FFFD.
std::string write_json(const nlohmann::json& value);

// Appends `text` quoted: quote, backslash and control characters escaped, everything else as it is.
// Bytes that are no UTF-8 (never from the page, whose texts come through JSON) become U+FFFD.
void append_json_text(std::string& out, std::string_view text);
// Appends `text` escaped as append_json_text does, without the quotes, so that a text can be written
// in pieces. False, with `out` as it was, when the text holds bytes that are no UTF-8 (a sign is never
// cut between two pieces, so each piece must be whole UTF-8).
bool append_json_escaped(std::string& out, std::string_view text);

}  // namespace kivo
