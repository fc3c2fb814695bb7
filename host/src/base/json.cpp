/*
 * Wraps the library's parser and writer so that bad text gives a discarded value or false instead
 * of an exception, and adds a string writer that copies runs of plain characters whole.
 */
#include "base/json.hpp"

#include "base/utf8.hpp"

namespace kivo {

nlohmann::json parse_json(std::string_view text) { return nlohmann::json::parse(text, nullptr, false); }

bool is_json_text(std::string_view text) { return nlohmann::json::accept(text); }

std::string write_json(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void append_json_text(std::string& out, std::string_view s) {
  if (!is_valid_utf8(s)) {
    out += write_json(nlohmann::json(s));
    return;
  }
  static constexpr char hex[] = "0123456789abcdef";
  out += '"';
  std::size_t plain = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // Flushes the plain run before this character. For a"b that is the a; the b is left to the
    // append after the loop.
    out.append(s.substr(plain, i - plain));
    plain = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 0xf];
    }
  }
  out.append(s.substr(plain));
  out += '"';
}

}  // namespace kivo
