#include "backup_file.hpp"

#include <algorithm>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>

#include "../backup.hpp"
#include "../backup_parse.hpp"
#include "../utf8.hpp"

namespace kivo::store {

std::string backup_name(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return std::string("kivo-finanzas-") + stamp + ".json";
}

namespace {

// `s` as a JSON string, escaped as JSON.stringify does (and as the page's backups are written):
// quote, backslash and control characters only; everything else as it is.
void append_quoted(std::string& out, std::string_view s) {
  static constexpr char hex[] = "0123456789abcdef";
  out += '"';
  std::size_t plain = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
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

std::string contents_of(const Slices& slices, std::chrono::system_clock::time_point when) {
  const auto ts = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  std::size_t size = 64;
  bool utf8 = true;
  for (const auto& [k, v] : slices) {
    size += k.size() + v.size() + v.size() / 8 + 8;
    utf8 = utf8 && is_valid_utf8(k) && is_valid_utf8(v);
  }
  if (!utf8) {
    // Never from the page (its texts come through JSON); kept readable with replacement characters.
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    for (const auto& [k, v] : slices) data[k] = v;
    nlohmann::ordered_json file = {{"app", "vorediva"}, {"ver", 1}, {"ts", ts}, {"data", std::move(data)}};
    return file.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
  std::string out;
  out.reserve(size);
  out += R"({"app":"vorediva","ver":1,"ts":)";
  out += std::to_string(ts);
  out += R"(,"data":{)";
  bool first = true;
  for (const auto& [k, v] : slices) {
    if (!first) out += ',';
    first = false;
    append_quoted(out, k);
    out += ':';
    append_quoted(out, v);
  }
  out += "}}";
  return out;
}

// A hash of the entries in order: enough to tell a household's data apart from its next change.
// Compared only within one run of the program, so the library's own string hash will do.
class Fingerprint {
 public:
  void add(std::string_view bytes) { add_hash(std::hash<std::string_view>{}(bytes)); }
  void add_hash(std::size_t h) { h_ ^= h + 0x9e3779b97f4a7c15ULL + (h_ << 6) + (h_ >> 2); }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0;
};

bool ours(std::string_view key) { return key.starts_with(kPrefix) && key.size() > kPrefix.size(); }

// The newest backup this process wrote or read, and its data's fingerprint.
struct Newest {
  std::string name;
  std::uint64_t fingerprint;
};
std::mutex newest_mutex;
std::optional<Newest> newest_known;

void remember(const std::string& name, std::uint64_t fingerprint) {
  const std::lock_guard lock(newest_mutex);
  newest_known = Newest{name, fingerprint};
}

// The fingerprint of the newest stamped backup in the folder; nothing when there is none or it
// cannot be read (then a new one is written: one backup too many is harmless).
std::optional<std::uint64_t> newest_fingerprint(const AppHandle& app) {
  auto names = backup_list(app);
  if (!names.ok()) return std::nullopt;
  std::optional<std::string> newest;
  for (const auto& n : names.value()) {
    if (is_stamped(n) && (!newest || n > *newest)) newest = n;
  }
  if (!newest) return std::nullopt;
  {
    const std::lock_guard lock(newest_mutex);
    if (newest_known && newest_known->name == *newest) return newest_known->fingerprint;
  }
  auto text = backup_read(app, *newest);
  if (!text.ok()) return std::nullopt;
  auto f = file_fingerprint(text.value());
  if (f) remember(*newest, *f);
  return f;
}

// A backup file of the database under `name`; with `only_if_changed`, none when the newest backup
// holds the same data. The name written, or nothing when none was.
Result<std::optional<std::string>> write_backup(const AppHandle& app, Database& db, const std::string& name,
                                                bool only_if_changed) {
  using R = Result<std::optional<std::string>>;
  auto all = db.read_all();
  if (!all.ok()) return R::failure(all.error());
  const auto fingerprint = data_fingerprint(all.value());
  if (only_if_changed && newest_fingerprint(app) == fingerprint) return R::success(std::nullopt);
  auto written = backup_write(app, name, contents_of(all.value(), std::chrono::system_clock::now()));
  if (!written.ok()) return R::failure(written.error());
  remember(written.value(), fingerprint);
  return R::success(std::move(written.value()));
}

}  // namespace

void forget_newest_backup() {
  const std::lock_guard lock(newest_mutex);
  newest_known.reset();
}

std::optional<std::uint64_t> file_fingerprint(std::string_view file) {
  // Each entry's text is hashed as it is read and dropped: the file is never held twice.
  std::vector<std::pair<std::string, std::size_t>> hashed;
  auto read = read_backup(file, [&](std::string& key, std::string& text, EntryKind kind) {
    // A list or an object where a text belongs never equals a database's text.
    const std::size_t h = kind == EntryKind::not_text ? ~std::size_t{0} : std::hash<std::string_view>{}(text);
    hashed.emplace_back(key, h);
    return true;
  });
  if (!read.ok()) return std::nullopt;
  std::stable_sort(hashed.begin(), hashed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Fingerprint f;
  for (std::size_t i = 0; i < hashed.size(); ++i) {
    // A key given twice counts once, with its last text, as a JSON reader takes it.
    if (i + 1 < hashed.size() && hashed[i + 1].first == hashed[i].first) continue;
    f.add(hashed[i].first);
    f.add_hash(hashed[i].second);
  }
  return f.value();
}

std::uint64_t data_fingerprint(const Slices& slices) {
  std::vector<const std::pair<std::string, std::string>*> order;
  for (const auto& e : slices) {
    if (ours(e.first)) order.push_back(&e);
  }
  std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
  Fingerprint f;
  for (const auto* e : order) {
    f.add(e->first);
    f.add(e->second);
  }
  return f.value();
}

Result<std::string> backup_contents(Database& db, std::chrono::system_clock::time_point when) {
  auto all = db.read_all();
  if (!all.ok()) return Result<std::string>::failure(all.error());
  return Result<std::string>::success(contents_of(all.value(), when));
}

Result<std::string> write_backup(const AppHandle& app, Database& db, const std::string& name) {
  auto written = write_backup(app, db, name, /*only_if_changed=*/false);
  if (!written.ok()) return Result<std::string>::failure(written.error());
  return Result<std::string>::success(std::move(*written.value()));
}

Result<std::optional<std::string>> write_backup_if_changed(const AppHandle& app, Database& db,
                                                           const std::string& name) {
  return write_backup(app, db, name, /*only_if_changed=*/true);
}

}  // namespace kivo::store
