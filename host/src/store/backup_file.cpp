#include "backup_file.hpp"

#include <algorithm>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <regex>

#include "../backup.hpp"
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
  void add(std::string_view bytes) {
    h_ ^= std::hash<std::string_view>{}(bytes) + 0x9e3779b97f4a7c15ULL + (h_ << 6) + (h_ >> 2);
  }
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
  static const std::regex stamped(R"(kivo-finanzas-\d{8}-\d{6}\.json)");
  std::optional<std::string> newest;
  for (const auto& n : names.value()) {
    if (std::regex_match(n, stamped) && (!newest || n > *newest)) newest = n;
  }
  if (!newest) return std::nullopt;
  {
    const std::lock_guard lock(newest_mutex);
    if (newest_known && newest_known->name == *newest) return newest_known->fingerprint;
  }
  auto text = backup_read(app, *newest);
  if (!text.ok()) return std::nullopt;
  const auto file = nlohmann::json::parse(text.value(), nullptr, /*allow_exceptions=*/false);
  const auto data = file.is_object() ? file.find("data") : file.end();
  if (!file.is_object() || data == file.end() || !data->is_object()) return std::nullopt;
  const auto f = data_fingerprint(*data);
  remember(*newest, f);
  return f;
}

// A backup file of the database under `name`; with `only_if_changed`, none when the newest backup
// holds the same data. True when written.
Result<bool> write_backup(const AppHandle& app, Database& db, const std::string& name, bool only_if_changed) {
  auto all = db.read_all();
  if (!all.ok()) return Result<bool>::failure(all.error());
  const auto fingerprint = data_fingerprint(all.value());
  if (only_if_changed && newest_fingerprint(app) == fingerprint) return Result<bool>::success(false);
  auto written = backup_write(app, name, contents_of(all.value(), std::chrono::system_clock::now()));
  if (!written.ok()) return Result<bool>::failure(written.error());
  remember(name, fingerprint);
  return Result<bool>::success(true);
}

}  // namespace

void forget_newest_backup() {
  const std::lock_guard lock(newest_mutex);
  newest_known.reset();
}

std::uint64_t data_fingerprint(const nlohmann::json& data) {
  Fingerprint f;
  // nlohmann::json keeps an object's members in key order.
  for (const auto& [k, v] : data.items()) {
    if (!ours(k)) continue;
    f.add(k);
    f.add(v.is_string() ? v.get_ref<const std::string&>() : v.dump());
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

Done write_backup(const AppHandle& app, Database& db, const std::string& name) {
  auto written = write_backup(app, db, name, /*only_if_changed=*/false);
  return written.ok() ? done() : Done::failure(written.error());
}

Result<bool> write_backup_if_changed(const AppHandle& app, Database& db, const std::string& name) {
  return write_backup(app, db, name, /*only_if_changed=*/true);
}

}  // namespace kivo::store
