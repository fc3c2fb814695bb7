/*
 * Cuts an array text at its top-level commas and joins such pieces again. The scan only tracks
 * strings and nesting; each piece is then checked as JSON, which catches what the scan lets
 * through: "[1],[2]" gives the single piece "1],[2" and is refused.
 */
#include "store/json_rows.hpp"

#include "base/json.hpp"

namespace kivo::store {

std::optional<std::vector<std::string_view>> split_compact_array(std::string_view text) {
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
  std::vector<std::string_view> out;
  const std::string_view body = text.substr(1, text.size() - 2);
  if (body.empty()) return out;
  // Top-level commas are those outside strings and nested brackets.
  int depth = 0;
  bool in_string = false;
  size_t start = 0;
  for (size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (in_string) {
      // The escaped character is skipped, so \" does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == '"')
      in_string = true;
    else if (c == '[' || c == '{')
      ++depth;
    else if (c == ']' || c == '}')
      --depth;
    else if (c == ',' && depth == 0) {
      // Pieces are views into the caller's text, which must outlive them.
      out.push_back(body.substr(start, i - start));
      start = i + 1;
    }
  }
  // No comma follows the last element; after a trailing one, as in "[1,]", this piece is empty and
  // the text is refused.
  out.push_back(body.substr(start));
  for (auto element : out) {
    // Spacing around an element would not come back on joining: keep such texts whole.
    if (element.empty() || std::isspace(static_cast<unsigned char>(element.front())) ||
        std::isspace(static_cast<unsigned char>(element.back())) || !is_json_text(element)) {
      return std::nullopt;
    }
  }
  return out;
}

std::string join_rows(const std::vector<std::string>& rows) {
  // Two brackets, plus a comma counted for each row: one byte spare unless there are no rows.
  size_t size = 2;
  for (const auto& r : rows) size += r.size() + 1;
  std::string out;
  out.reserve(size);
  out += '[';
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) out += ',';
    out += rows[i];
  }
  out += ']';
  return out;
}

}  // namespace kivo::store
