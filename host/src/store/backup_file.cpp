#include "backup_file.hpp"

#include <algorithm>
#include <ctime>
#include <mutex>
#include <optional>
#include <regex>

#include "../backup.hpp"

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

std::string contents_of(Slices slices, std::chrono::system_clock::time_point when) {
  nlohmann::ordered_json data = nlohmann::ordered_json::object();
  for (auto& [k, v] : slices) data[k] = std::move(v);
  nlohmann::ordered_json file = nlohmann::ordered_json::object();
  file["app"] = "vorediva";
  file["ver"] = 1;
  file["ts"] = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  file["data"] = std::move(data);
  return file.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// FNV-1a, 64 bits: enough to tell a household's data apart from its next change.
class Fingerprint {
 public:
  void add(std::string_view bytes) {
    for (unsigned char c : bytes) h_ = (h_ ^ c) * 0x100000001b3ULL;
    h_ = (h_ ^ 0xff) * 0x100000001b3ULL;  // an end mark: ("ab","c") differs from ("a","bc")
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ULL;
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

std::uint64_t data_fingerprint(Slices slices) {
  std::sort(slices.begin(), slices.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Fingerprint f;
  for (const auto& [k, v] : slices) {
    if (!ours(k)) continue;
    f.add(k);
    f.add(v);
  }
  return f.value();
}

Result<std::string> backup_contents(Database& db, std::chrono::system_clock::time_point when) {
  auto all = db.read_all();
  if (!all.ok()) return Result<std::string>::failure(all.error());
  return Result<std::string>::success(contents_of(std::move(all.value()), when));
}

Done write_backup(const AppHandle& app, Database& db, const std::string& name) {
  auto all = db.read_all();
  if (!all.ok()) return Done::failure(all.error());
  const auto fingerprint = data_fingerprint(all.value());
  auto done = backup_write(app, name, contents_of(std::move(all.value()), std::chrono::system_clock::now()));
  if (done.ok()) remember(name, fingerprint);
  return done;
}

Result<bool> write_backup_if_changed(const AppHandle& app, Database& db, const std::string& name) {
  auto all = db.read_all();
  if (!all.ok()) return Result<bool>::failure(all.error());
  const auto fingerprint = data_fingerprint(all.value());
  if (newest_fingerprint(app) == fingerprint) return Result<bool>::success(false);
  auto done = backup_write(app, name, contents_of(std::move(all.value()), std::chrono::system_clock::now()));
  if (!done.ok()) return Result<bool>::failure(done.error());
  remember(name, fingerprint);
  return Result<bool>::success(true);
}

}  // namespace kivo::store
