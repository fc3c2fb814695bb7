#include "backup/parse.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include "base/json.hpp"

#include "backup/files.hpp"
#include "backup/slices.hpp"

namespace kivo {
using nlohmann::json;

namespace {

// A JSON reader that builds nothing: one pass over the text with a stack of the open lists and
// objects (at most kMaxDepth), checking the grammar as nlohmann's strict parser does. Strings are
// only checked, except where `member` asks for them: there they are decoded into one buffer of the
// right size. (The library's own reader keeps two growing copies of every string it lexes: three to
// five times a large backup's size in all; this keeps the file and its texts, twice.)
class Scanner {
 public:
  explicit Scanner(std::string_view text) : s_(text) {}

  bool too_deep = false;
  bool stopped = false;
  char top = 0;              // the outermost value's kind: 'a', 'o', 's', 'n', 'b', 'z'
  std::size_t elements = 0;  // members of the outermost list or object

  // With `data_members`, called for each member of the outermost object's "data" object: its key,
  // its decoded text (a number, true, false or null as its JSON text) and how it is written.
  // Returning false stops the reading.
  EntryVisitor member;

  // True when the whole text is one JSON value.
  bool run(bool data_members) {
    std::vector<char> stack;
    std::string top_key, key;
    enum { value, key_or_end, key_only, colon, comma_or_end } expect = value;
    for (;;) {
      skip_space();
      const std::size_t depth = stack.size();
      if (expect == colon) {
        if (!take(':')) return false;
        expect = value;
        continue;
      }
      if (expect == key_or_end || expect == key_only) {
        if (expect == key_or_end && peek() == '}') {
          ++i_;
          stack.pop_back();
          if (stack.empty()) return finish();
          expect = comma_or_end;
          continue;
        }
        if (peek() != '"') return false;
        std::string* into = depth == 1 ? &top_key : depth == 2 ? &key : nullptr;
        if (!string(into)) return false;
        expect = colon;
        continue;
      }
      if (expect == comma_or_end) {
        const char closing = stack.back() == '{' ? '}' : ']';
        if (peek() == ',') {
          ++i_;
          expect = stack.back() == '{' ? key_only : value;
          continue;
        }
        if (!take(closing)) return false;
        stack.pop_back();
        if (stack.empty()) return finish();
        continue;
      }
      // A value.
      if (depth == 1) ++elements;
      const char c = peek();
      // A backup is an object: anything else is refused at its first byte, however long it is.
      if (data_members && depth == 0 && c != '{') return false;
      const bool reported = data_members && depth == 2 && stack[0] == '{' && stack[1] == '{' && top_key == "data";
      if (c == '{' || c == '[') {
        if (depth == 0) top = c == '{' ? 'o' : 'a';
        if (reported && !report(key, nullptr, EntryKind::not_text)) return false;
        ++i_;
        stack.push_back(c);
        if (stack.size() > kMaxDepth) {
          too_deep = true;
          return false;
        }
        skip_space();
        if (c == '[' && peek() == ']') {
          ++i_;
          stack.pop_back();
          if (stack.empty()) return finish();
          expect = comma_or_end;
        } else {
          expect = c == '{' ? key_or_end : value;
        }
        continue;
      }
      if (c == '"') {
        if (depth == 0) top = 's';
        std::string text;
        if (!string(reported ? &text : nullptr)) return false;
        if (reported && !report(key, &text, EntryKind::text)) return false;
      } else {
        const std::size_t start = i_;
        const char kind = scalar();
        if (kind == 0) return false;
        if (depth == 0) top = kind;
        if (reported) {
          std::string text(s_.substr(start, i_ - start));
          EntryKind k = EntryKind::scalar;
          if (kind == 'n') {
            // The stored text of a plain number is the library's own writing of it: the text earlier
            // releases stored for it, so a backup restores to the same slices whichever release restores it.
            const json n = parse_json(text);
            if (n.is_number_float() && !std::isfinite(n.get<double>())) k = EntryKind::not_text;
            text = write_json(n);
          }
          if (!report(key, &text, k)) return false;
        }
      }
      if (stack.empty()) return finish();
      expect = comma_or_end;
    }
  }

 private:
  char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
  bool take(char c) {
    if (peek() != c) return false;
    ++i_;
    return true;
  }
  void skip_space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }
  bool finish() {
    skip_space();
    return i_ == s_.size();
  }
  bool report(std::string& key, std::string* text, EntryKind kind) {
    std::string empty;
    if (member(key, text != nullptr ? *text : empty, kind)) return true;
    stopped = true;
    return false;
  }
  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  bool code_unit(std::size_t at, unsigned& out) const {
    if (at + 4 > s_.size()) return false;
    out = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const int h = hex(s_[at + k]);
      if (h < 0) return false;
      out = out * 16 + static_cast<unsigned>(h);
    }
    return true;
  }
  static void utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  // The string at the cursor, checked, and decoded into `out` when given.
  bool string(std::string* out) {
    ++i_;  // the opening quote
    // First its extent, so the decoded text is allocated once.
    std::size_t end = i_;
    while (end < s_.size() && s_[end] != '"') end += s_[end] == '\\' ? 2 : 1;
    if (end >= s_.size()) return false;
    if (out != nullptr) {
      out->clear();
      out->reserve(end - i_);
    }
    while (i_ < end) {
      const auto c = static_cast<unsigned char>(s_[i_]);
      if (c < 0x20) return false;
      if (c != '\\') {
        const std::size_t from = i_;
        while (i_ < end && s_[i_] != '\\' && static_cast<unsigned char>(s_[i_]) >= 0x20) ++i_;
        if (out != nullptr) out->append(s_.substr(from, i_ - from));
        continue;
      }
      const char e = s_[i_ + 1];
      i_ += 2;
      char plain = 0;
      switch (e) {
        case '"':
          plain = '"';
          break;
        case '\\':
          plain = '\\';
          break;
        case '/':
          plain = '/';
          break;
        case 'b':
          plain = '\b';
          break;
        case 'f':
          plain = '\f';
          break;
        case 'n':
          plain = '\n';
          break;
        case 'r':
          plain = '\r';
          break;
        case 't':
          plain = '\t';
          break;
        case 'u': {
          unsigned cp = 0;
          if (!code_unit(i_, cp)) return false;
          i_ += 4;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            unsigned low = 0;
            if (i_ + 6 > end || s_[i_] != '\\' || s_[i_ + 1] != 'u' || !code_unit(i_ + 2, low) || low < 0xDC00 ||
                low > 0xDFFF) {
              return false;
            }
            i_ += 6;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          if (out != nullptr) utf8(*out, cp);
          continue;
        }
        default:
          return false;
      }
      if (out != nullptr) *out += plain;
    }
    i_ = end + 1;
    return true;
  }
  // A number, true, false or null at the cursor: its kind, or 0 when it is none.
  char scalar() {
    for (const auto& [word, kind] : {std::pair<std::string_view, char>{"true", 'b'}, {"false", 'b'}, {"null", 'z'}}) {
      if (s_.substr(i_, word.size()) == word) {
        i_ += word.size();
        return kind;
      }
    }
    const auto digits = [&] {
      const std::size_t from = i_;
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
      return i_ > from;
    };
    if (peek() == '-') ++i_;
    if (peek() == '0') {
      ++i_;
    } else if (!digits()) {
      return 0;
    }
    if (peek() == '.') {
      ++i_;
      if (!digits()) return 0;
    }
    if (peek() == 'e' || peek() == 'E') {
      ++i_;
      if (peek() == '+' || peek() == '-') ++i_;
      if (!digits()) return 0;
    }
    return 'n';
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

Done read_backup(std::string_view file, const EntryVisitor& visit) {
  Scanner scanner(file);
  scanner.member = [&](std::string& key, std::string& text, EntryKind kind) {
    if (!key.starts_with(store::kPrefix) || key.size() == store::kPrefix.size()) return true;
    return visit(key, text, kind);
  };
  const bool read = scanner.run(/*data_members=*/true);
  if (scanner.too_deep) return Done::failure(std::string(kTooDeep));
  if (scanner.stopped) return done();
  if (!read || scanner.top != 'o') return Done::failure(std::string(kInvalidBackup));
  return done();
}

TextShape shape_of(std::string_view text) {
  Scanner scanner(text);
  TextShape shape;
  shape.json = scanner.run(/*data_members=*/false);
  shape.too_deep = scanner.too_deep;
  shape.kind = scanner.top;
  shape.elements = shape.json ? scanner.elements : 0;
  return shape;
}

std::optional<std::string> entry_problem(std::string_view key, std::string_view text, EntryKind kind) {
  const KnownSlice* slice = known_slice(key);
  const auto unusable = [&] {
    return "la copia guarda " + std::string(slice->subject) + " en un formato que no es el de KIVO";
  };
  if (kind == EntryKind::not_text) {
    if (slice == nullptr) return std::nullopt;  // never an entry: skipped, as every release did
    return unusable();
  }
  if (text.empty()) return std::nullopt;
  const TextShape shape = shape_of(text);
  if (shape.too_deep) return std::string(kTooDeep);
  // Every list is kept a row per element: a list longer than any household's is refused before it.
  if (shape.kind == 'a' && shape.elements > kMaxRecords) return std::string(kTooMany);
  if (slice == nullptr) return std::nullopt;
  if (!shape.json) return unusable();
  if (shape.kind != slice->kind) {
    return "en la copia, " + std::string(slice->subject) + " " + std::string(slice->predicate);
  }
  return std::nullopt;
}

Result<std::vector<store::Change>> restore_changes(std::string file) {
  using R = Result<std::vector<store::Change>>;
  std::vector<store::Change> changes;
  std::optional<std::string> problem;
  auto read = read_backup(file, [&](std::string& key, std::string& text, EntryKind kind) {
    problem = entry_problem(key, text, kind);
    if (problem) return false;
    // What no earlier release restored as an entry is left out, so a backup restores the same data
    // in every release: a list or an object in place
    // of an unknown entry's text, or an unknown entry that is not JSON.
    if (kind == EntryKind::not_text || text.empty()) return true;
    if (known_slice(key) == nullptr && !shape_of(text).json) return true;
    changes.push_back({key, std::move(text), std::nullopt});
    return true;
  });
  std::string().swap(file);
  if (!read.ok()) return R::failure(read.error());
  if (problem) return R::failure(*problem);
  // A backup that restores anything restores the whole of its release's data.
  if (!changes.empty()) {
    for (const std::string_view key : kEmptyWhenMissing) {
      const bool held =
          std::any_of(changes.begin(), changes.end(), [&](const store::Change& c) { return c.key == key; });
      if (!held) changes.push_back({std::string(key), std::string("[]"), std::nullopt});
    }
  }
  return R::success(std::move(changes));
}

}  // namespace kivo
