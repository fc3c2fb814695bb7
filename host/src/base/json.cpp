#include "base/json.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#elif defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#endif

namespace kivo {

bool is_json_text(std::string_view text) { return nlohmann::json::accept(text); }

std::string write_json(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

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

// Written as it is: ASCII, no control character, no quote, no backslash.
bool plain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

// The 16 bytes at p, one bit each (bit i: byte i): `quoted`, a quote or backslash, written with a
// backslash before it; `other`, a control character or a byte of a sign beyond ASCII.
struct Marks {
  unsigned quoted;
  unsigned other;
};
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
Marks marks16(const unsigned char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i quote = _mm_cmpeq_epi8(v, _mm_set1_epi8('"'));
  const __m128i backslash = _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'));
  // Compared as signed bytes, everything from 0x80 up is below 0x20 too: one test for both.
  const __m128i other = _mm_cmplt_epi8(v, _mm_set1_epi8(0x20));
  return {static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(quote, backslash))),
          static_cast<unsigned>(_mm_movemask_epi8(other))};
}
#else
Marks marks16(const unsigned char* p) {
  Marks m{0, 0};
  for (unsigned i = 0; i < 16; ++i) {
    m.quoted |= p[i] == '"' || p[i] == '\\' ? 1U << i : 0U;
    m.other |= p[i] < 0x20 || p[i] >= 0x80 ? 1U << i : 0U;
  }
  return m;
}
#endif

// Copies `n` bytes, a backslash before those marked in `quoted`. With no branch on the bytes: where
// the quotes fall (every few bytes in a list of objects) cannot be foreseen, and a mispredicted
// branch for each cost more than the copy.
char* copy_quoting(char* w, const unsigned char* p, int n, unsigned quoted) {
  for (int i = 0; i < n; ++i) {
    const char c = static_cast<char>(p[i]);
    *w = '\\';
    w += (quoted >> i) & 1U;
    *w++ = c;
  }
  return w;
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Eight bytes spread over up to sixteen by one byte shuffle, a backslash before each quoted one: for
// each mask of quoted bytes, where each written byte comes from (0-7: the byte, 8 on: a backslash).
struct Spread {
  unsigned char from[256][16];
};
constexpr Spread make_spread() {
  Spread s{};
  for (unsigned m = 0; m < 256; ++m) {
    unsigned j = 0;
    for (unsigned i = 0; i < 8; ++i) {
      if ((m >> i) & 1U) s.from[m][j++] = 8;
      s.from[m][j++] = static_cast<unsigned char>(i);
    }
    while (j < 16) s.from[m][j++] = 8;
  }
  return s;
}
constexpr Spread kSpread = make_spread();

// copy_quoting of 16 bytes in two shuffles (SSSE3, which every x86-64 processor since 2006 has).
__attribute__((target("ssse3"))) char* copy_quoting16_shuffled(char* w, const unsigned char* p, unsigned quoted) {
  const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i backslashes = _mm_set1_epi8('\\');
  const unsigned low = quoted & 0xffU;
  const unsigned high = quoted >> 8;
  const __m128i spread_low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSpread.from[low]));
  const __m128i spread_high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSpread.from[high]));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(w), _mm_shuffle_epi8(_mm_unpacklo_epi64(in, backslashes), spread_low));
  w += 8 + std::popcount(low);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(w), _mm_shuffle_epi8(_mm_unpackhi_epi64(in, backslashes), spread_high));
  return w + 8 + std::popcount(high);
}

char* copy_quoting16(char* w, const unsigned char* p, unsigned quoted) {
  static const bool shuffles = __builtin_cpu_supports("ssse3") != 0;
  return shuffles ? copy_quoting16_shuffled(w, p, quoted) : copy_quoting(w, p, 16, quoted);
}
#else
char* copy_quoting16(char* w, const unsigned char* p, unsigned quoted) { return copy_quoting(w, p, 16, quoted); }
#endif

// The quick reading of parse_json: a JSON string's contents from `p` (just past its opening quote)
// to its closing quote, unescaped into `out`, `p` left past it. False for what it leaves to the
// library: a \\u escape, a control character, bytes that are no UTF-8, no closing quote.
bool quick_text(const char*& p, const char* end, std::string& out) {
  const auto* q = reinterpret_cast<const unsigned char*>(p);
  const auto* const stop = reinterpret_cast<const unsigned char*>(end);
  const auto done = [&](bool ok) {
    p = reinterpret_cast<const char*>(q);
    return ok;
  };
  while (true) {
    if (stop - q >= 16) {
      const Marks marks = marks16(q);
      const unsigned care = marks.quoted | marks.other;
      if (care == 0) {
        out.append(reinterpret_cast<const char*>(q), 16);
        q += 16;
        continue;
      }
      const int run = std::countr_zero(care);
      out.append(reinterpret_cast<const char*>(q), static_cast<std::size_t>(run));
      q += run;
    }
    if (q >= stop) return done(false);
    const unsigned char c = *q;
    if (c == '"') {
      ++q;
      return done(true);
    }
    if (c == '\\') {
      if (stop - q < 2) return done(false);
      char plain_sign = 0;
      switch (q[1]) {
        case '"':
        case '\\':
        case '/':
          plain_sign = static_cast<char>(q[1]);
          break;
        case 'b':
          plain_sign = '\b';
          break;
        case 'f':
          plain_sign = '\f';
          break;
        case 'n':
          plain_sign = '\n';
          break;
        case 'r':
          plain_sign = '\r';
          break;
        case 't':
          plain_sign = '\t';
          break;
        default:
          return done(false);
      }
      out += plain_sign;
      q += 2;
      continue;
    }
    if (c < 0x20) return done(false);
    if (c >= 0x80) {
      const std::size_t n = utf8_length(q, stop);
      if (n == 0) return done(false);
      out.append(reinterpret_cast<const char*>(q), n);
      q += n;
      continue;
    }
    out += static_cast<char>(c);
    ++q;
  }
}

// An object at `p` whose members are all texts, true, false, null or such objects, written compact
// (no spacing): what the bridge's calls are. False for anything else, which the library reads.
bool quick_object(const char*& p, const char* end, nlohmann::json& out, int depth) {
  if (depth > 16 || p >= end || *p != '{') return false;
  ++p;
  out = nlohmann::json::object();
  if (p < end && *p == '}') {
    ++p;
    return true;
  }
  std::string key;
  while (true) {
    key.clear();
    if (p >= end || *p != '"') return false;
    ++p;
    if (!quick_text(p, end, key) || p >= end || *p != ':') return false;
    ++p;
    // A name given twice keeps its last value, as the library's reader does.
    nlohmann::json& value = out[key];
    const std::string_view rest(p, static_cast<std::size_t>(end - p));
    if (p < end && *p == '"') {
      ++p;
      std::string text;
      if (!quick_text(p, end, text)) return false;
      value = std::move(text);
    } else if (rest.starts_with("true")) {
      value = true;
      p += 4;
    } else if (rest.starts_with("false")) {
      value = false;
      p += 5;
    } else if (rest.starts_with("null")) {
      value = nullptr;
      p += 4;
    } else if (!quick_object(p, end, value, depth + 1)) {
      return false;
    }
    if (p < end && *p == ',') {
      ++p;
      continue;
    }
    if (p < end && *p == '}') {
      ++p;
      return true;
    }
    return false;
  }
}

}  // namespace

// A call of the page carries its texts in an object ({"command":…,"args":{…}}), one of them the
// whole spreadsheet of an export (16 MB at 200,000 movements), which the library reads a byte at a
// time (~200 ms). Such an object is read here, sixteen bytes a step; anything else, or anything this
// reading leaves aside, by the library, so the value is the library's either way.
nlohmann::json parse_json(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  if (nlohmann::json quick; quick_object(p, end, quick, 0) && p == end) return quick;
  return nlohmann::json::parse(text, nullptr, false);
}

// Sixteen bytes are looked at in one step and copied at once, quotes and backslashes escaped on the
// way, up to the first byte that needs more care: a backup quotes the whole movements list (tens of megabytes at
// 200,000 movements, a quote every few bytes), and that quoting was a large part of the backup's time. What is written
// goes through a small buffer, appended to `out` a block at a time.
bool append_json_escaped(std::string& out, std::string_view s) {
  static constexpr char hex[] = "0123456789abcdef";
  const std::size_t before = out.size();
  // Most texts grow by a few escapes; a long one is given its room once, not doubled into.
  if (const std::size_t need = s.size() + s.size() / 8; need > out.capacity() - out.size()) {
    out.reserve(std::max(out.size() + need, 2 * out.capacity()));
  }
  char buf[1 << 14];
  char* w = buf;
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    // Room for 16 bytes each escaped, or for one sign (six bytes at most, as \u00XX).
    if (buf + sizeof buf - w < 64) {
      out.append(buf, static_cast<std::size_t>(w - buf));
      w = buf;
    }
    if (end - p >= 16) {
      const Marks marks = marks16(p);
      if ((marks.quoted | marks.other) == 0) {
        std::memcpy(w, p, 16);
        p += 16;
        w += 16;
        continue;
      }
      if (marks.other == 0) {
        w = copy_quoting16(w, p, marks.quoted);
        p += 16;
        continue;
      }
      // Up to the first byte that needs more care, then that byte below.
      const int run = std::countr_zero(marks.other);
      w = copy_quoting(w, p, run, marks.quoted);
      p += run;
    } else if (plain(*p)) {
      *w++ = static_cast<char>(*p++);
      continue;
    }
    const unsigned char c = *p;
    if (c >= 0x80) {
      const std::size_t n = utf8_length(p, end);
      if (n == 0) {
        out.resize(before);
        return false;
      }
      std::memcpy(w, p, n);
      w += n;
      p += n;
      continue;
    }
    ++p;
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
  out.append(buf, static_cast<std::size_t>(w - buf));
  return true;
}

void append_json_text(std::string& out, std::string_view s) {
  const std::size_t before = out.size();
  out += '"';
  if (!append_json_escaped(out, s)) {
    // Not UTF-8: the library's writer, which puts U+FFFD for such bytes.
    out.resize(before);
    out += write_json(nlohmann::json(s));
    return;
  }
  out += '"';
}

}  // namespace kivo
