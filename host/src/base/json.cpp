#include "base/json.hpp"

#include <cstdint>
#include <cstring>

namespace kivo {

nlohmann::json parse_json(std::string_view text) { return nlohmann::json::parse(text, nullptr, false); }

bool is_json_text(std::string_view text) { return nlohmann::json::accept(text); }

std::string write_json(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// Eight bytes that are all written as they are: ASCII, no control character, no quote, no backslash.
bool plain_word(std::uint64_t x) {
  if ((x & kHighs) != 0) return false;
  const auto has_zero = [](std::uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
  // Every byte is below 0x80 here, so this finds a byte below 0x20.
  if (((x - kOnes * 0x20) & ~x & kHighs) != 0) return false;
  return !has_zero(x ^ (kOnes * '"')) && !has_zero(x ^ (kOnes * '\\'));
}

// The length of the UTF-8 sequence at p (before end), or 0 when it is none.
std::size_t utf8_length(const unsigned char* p, const unsigned char* end) {
  const unsigned char c = *p;
  const auto cont = [&](std::size_t k) { return p + k < end && (p[k] & 0xC0) == 0x80; };
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if (c == 0xE0 && p[1] < 0xA0) return 0;  // overlong
    if (c == 0xED && p[1] > 0x9F) return 0;  // surrogates
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if (c == 0xF0 && p[1] < 0x90) return 0;  // overlong
    if (c == 0xF4 && p[1] > 0x8F) return 0;  // above U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

// One pass that checks the UTF-8 and escapes, eight plain bytes at a time: a backup quotes the whole
// movements list (tens of megabytes at 200,000 movements), and a byte-by-byte loop over it was a
// large part of the backup's time.
void append_json_text(std::string& out, std::string_view s) {
  static constexpr char hex[] = "0123456789abcdef";
  const std::size_t before = out.size();
  // Room for the text, its quotes and a first share of escapes; more when the escapes need it.
  std::size_t room = s.size() + s.size() / 8 + 16;
  out.resize(before + room);
  char* w = out.data() + before;
  char* limit = out.data() + out.size();
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  *w++ = '"';
  while (p < end) {
    // Eight bytes at most are written as up to six each (\u00XX) below.
    if (limit - w < 64) {
      const auto at = static_cast<std::size_t>(w - out.data());
      room += room / 2 + static_cast<std::size_t>(end - p) + 64;
      out.resize(before + room);
      w = out.data() + at;
      limit = out.data() + out.size();
    }
    if (end - p >= 8) {
      std::uint64_t x;
      std::memcpy(&x, p, 8);
      if (plain_word(x)) {
        std::memcpy(w, p, 8);
        w += 8;
        p += 8;
        continue;
      }
    }
    // Byte by byte up to the next eight (a sign begun before it is finished past it).
    for (const auto* stop = end - p > 8 ? p + 8 : end; p < stop;) {
      const unsigned char c = *p;
      if (c >= 0x80) {
        const std::size_t n = utf8_length(p, end);
        if (n == 0) {
          // Not UTF-8: the library's writer, which puts U+FFFD for such bytes.
          out.resize(before);
          out += write_json(nlohmann::json(s));
          return;
        }
        std::memcpy(w, p, n);
        w += n;
        p += n;
        continue;
      }
      ++p;
      if (c >= 0x20 && c != '"' && c != '\\') {
        *w++ = static_cast<char>(c);
        continue;
      }
      *w++ = '\\';
      switch (c) {
        case '"':
          *w++ = '"';
          break;
        case '\\':
          *w++ = '\\';
          break;
        case '\b':
          *w++ = 'b';
          break;
        case '\f':
          *w++ = 'f';
          break;
        case '\n':
          *w++ = 'n';
          break;
        case '\r':
          *w++ = 'r';
          break;
        case '\t':
          *w++ = 't';
          break;
        default:
          *w++ = 'u';
          *w++ = '0';
          *w++ = '0';
          *w++ = hex[c >> 4];
          *w++ = hex[c & 0xf];
      }
    }
  }
  *w++ = '"';
  out.resize(static_cast<std::size_t>(w - out.data()));
}

}  // namespace kivo
