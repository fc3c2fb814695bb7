/*
 * Streams a backup through a JSON event parser and turns its entries into store changes, so the
 * outer document is not built in memory. read_backup feeds the members of "data" to a visitor;
 * restore_changes supplies one that judges each entry with entry_problem, which reads the entry's
 * own text as JSON through shape_of. A visitor ends the read by returning false, and read_backup
 * still reports success then, so the visitor must keep its own reason.
 */
#include "backup_parse.hpp"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "backup.hpp"

namespace kivo {
using nlohmann::json;

namespace {

// The events of the whole file: only the members of "data" are looked at, everything else skipped.
class FileReader : public nlohmann::json_sax<json> {
 public:
  explicit FileReader(const EntryVisitor& visit) : visit_(visit) {}

  bool too_deep = false;
  bool not_object = false;
  // Needed because sax_parse returns false both for a visitor's stop and for broken JSON;
  // read_backup tells them apart by this.
  bool stopped = false;

  bool null() override { return scalar("null"); }
  bool boolean(bool v) override { return scalar(v ? "true" : "false"); }
  bool number_integer(number_integer_t v) override { return scalar(json(v).dump()); }
  bool number_unsigned(number_unsigned_t v) override { return scalar(json(v).dump()); }
  bool number_float(number_float_t v, const string_t&) override {
    // A number no JSON text can hold is nothing a release wrote.
    if (!std::isfinite(v)) return member(EntryKind::not_text, nullptr);
    // Written afresh from the parsed value, not copied from the file: 1.50 arrives as 1.5.
    return scalar(json(v).dump());
  }
  bool string(string_t& v) override {
    if (depth_ == 0) return refuse_top();
    return member(EntryKind::text, &v);
  }
  bool binary(binary_t&) override { return true; }
  bool key(string_t& k) override {
    // Depth 1 is inside the outermost object, depth 2 inside one of its members. In
    // {"data":{"kivoFin_tasa":"36"}} the first key goes to top_key_, the second to key_, and "36"
    // is visited at depth 2.
    if (depth_ == 1) top_key_ = k;
    if (depth_ == 2 && in_data_) key_ = k;
    return true;
  }
  bool start_object(std::size_t) override { return open(true); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool refuse_top() {
    not_object = true;
    return false;
  }
  bool scalar(std::string text) {
    if (depth_ == 0) return refuse_top();
    return member(EntryKind::scalar, &text);
  }
  // A value: one of "data"'s members when it sits right inside it.
  bool member(EntryKind kind, std::string* text) {
    // Deeper values belong to an entry that open has already reported as not_text.
    if (depth_ != 2 || !in_data_ || !ours()) return true;
    std::string empty;
    // The visitor gets the parser's own string, so it can move a large text out instead of copying
    // it.
    if (!visit_(key_, text != nullptr ? *text : empty, kind)) {
      stopped = true;
      return false;
    }
    return true;
  }
  // The bare prefix is no entry: at least one character must follow it.
  bool ours() const { return key_.starts_with(store::kPrefix) && key_.size() > store::kPrefix.size(); }
  bool open(bool object) {
    if (depth_ == 0 && !object) return refuse_top();
    // Reported before depth_ grows, since member passes on only what sits at depth 2.
    if (depth_ == 2 && !member(EntryKind::not_text, nullptr)) return false;
    ++depth_;
    if (depth_ > kMaxDepth) {
      too_deep = true;
      return false;
    }
    // Decided on each step into depth 2, so a repeated "data" object is read too, while a "data"
    // that is a list is skipped.
    if (depth_ == 2) in_data_ = object && top_key_ == "data";
    return true;
  }
  bool close() {
    if (depth_ == 2) in_data_ = false;
    --depth_;
    return true;
  }

  // Held by reference: the visitor must outlive the reader.
  const EntryVisitor& visit_;
  std::size_t depth_ = 0;
  bool in_data_ = false;
  std::string top_key_;
  std::string key_;
};

// The events of one stored text: its outermost kind, its top-level members and its depth.
class ShapeReader : public nlohmann::json_sax<json> {
 public:
  TextShape shape;

  bool null() override { return value('z'); }
  bool boolean(bool) override { return value('b'); }
  bool number_integer(number_integer_t) override { return value('n'); }
  bool number_unsigned(number_unsigned_t) override { return value('n'); }
  bool number_float(number_float_t, const string_t&) override { return value('n'); }
  bool string(string_t&) override { return value('s'); }
  bool binary(binary_t&) override { return value('s'); }
  bool key(string_t&) override { return true; }
  bool start_object(std::size_t) override { return open('o'); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open('a'); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // For [1,[2,3]] this gives kind 'a' and 2 elements: the 1 and the inner list sit at depth 1, the
  // 2 and 3 deeper.
  bool value(char kind) {
    if (depth_ == 0) shape.kind = kind;
    if (depth_ == 1) ++shape.elements;
    return true;
  }
  bool open(char kind) {
    // Called before depth_ grows, so a nested list or object counts as one element of its parent.
    value(kind);
    if (++depth_ > kMaxDepth) {
      shape.too_deep = true;
      return false;
    }
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }
  std::size_t depth_ = 0;
};

// An entry whose shape is checked. The kind letters are those ShapeReader hands out, so both must
// change together.
struct KnownSlice {
  std::string_view key;
  char kind;
  std::string_view subject;    // what the person calls it
  std::string_view predicate;  // what it is not, when it has another shape
};
constexpr std::array<KnownSlice, 7> kKnown{{
    {"kivoFin_theme", 's', "el tema", "no es un texto"},
    {"kivoFin_tasa", 'n', "la tasa", "no es un número"},
    {"kivoFin_saldos", 'o', "los saldos", "no son un objeto con las cuentas"},
    {"kivoFin_movs", 'a', "los movimientos", "no son una lista"},
    {"kivoFin_sobres", 'a', "los sobres", "no son una lista"},
    {"kivoFin_metas", 'a', "las metas", "no son una lista"},
    {"kivoFin_vales", 'a', "los vales", "no son una lista"},
}};

const KnownSlice* known(std::string_view key) {
  for (const auto& k : kKnown) {
    if (k.key == key) return &k;
  }
  return nullptr;
}

}  // namespace

// Entries are visited while the file is still being read, so a visitor may have received some
// before a later error makes this fail.
Done read_backup(std::string_view file, const EntryVisitor& visit) {
  FileReader reader(visit);
  const bool read = json::sax_parse(file, &reader, json::input_format_t::json, /*strict=*/true);
  // Asked first: excess depth also makes sax_parse return false and would otherwise be reported as
  // an invalid backup.
  if (reader.too_deep) return Done::failure(std::string(kTooDeep));
  if (read || reader.stopped) return done();
  return Done::failure(std::string(kInvalidBackup));
}

TextShape shape_of(std::string_view text) {
  ShapeReader reader;
  reader.shape.json = json::sax_parse(text, &reader, json::input_format_t::json, /*strict=*/true);
  // A text cut short, such as [1,2, has already counted 2 elements; the partial count is dropped,
  // while kind and too_deep stay.
  if (!reader.shape.json) reader.shape.elements = 0;
  return reader.shape;
}

// No value means no objection, not that the entry is kept: restore_changes still leaves some of
// these out. For kivoFin_tasa the text 36 passes as 'n'; with quotes inside the text it is 's' and
// gives "en la copia, la tasa no es un número".
std::optional<std::string> entry_problem(std::string_view key, std::string_view text, EntryKind kind) {
  const KnownSlice* slice = known(key);
  const auto unusable = [&] {
    return "la copia guarda " + std::string(slice->subject) + " en un formato que no es el de KIVO";
  };
  if (kind == EntryKind::not_text) {
    if (slice == nullptr) return std::nullopt;  // never an entry: skipped, as every release did
    return unusable();
  }
  if (text.empty()) return std::nullopt;
  const TextShape shape = shape_of(text);
  // Comes before the test for an unknown entry, so excess depth refuses those too.
  if (shape.too_deep) return std::string(kTooDeep);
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
    // What no release would read as an entry is left out, as before: a list or an object in place
    // of an unknown entry's text, or an unknown entry that is not JSON.
    if (kind == EntryKind::not_text || text.empty()) return true;
    if (known(key) == nullptr && !shape_of(text).json) return true;
    changes.push_back({key, std::move(text), std::nullopt});
    return true;
  });
  // Swapping with an empty string gives the file's memory back now; clear() could keep the
  // capacity.
  std::string().swap(file);
  if (!read.ok()) return R::failure(read.error());
  // A refusal by the visitor leaves read successful, so it is asked for separately; the changes
  // gathered before it are dropped.
  if (problem) return R::failure(*problem);
  return R::success(std::move(changes));
}

}  // namespace kivo
