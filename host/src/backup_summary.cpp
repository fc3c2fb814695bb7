#include "backup_summary.hpp"

#include <sys/stat.h>

#include <map>
#include <mutex>

#include "backup.hpp"

namespace kivo {
using nlohmann::json;

namespace {

// Counts the elements of a top-level array without building them: the movements of a large backup
// are tens of megabytes.
struct CountTopLevel : nlohmann::json_sax<json> {
  std::size_t depth = 0;
  std::size_t count = 0;
  bool array = false;

  bool value() {
    if (depth == 1) ++count;
    return true;
  }
  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override {
    value();
    ++depth;
    return true;
  }
  bool key(string_t&) override { return true; }
  bool end_object() override {
    --depth;
    return true;
  }
  bool start_array(std::size_t) override {
    if (depth == 0) array = true;
    value();
    ++depth;
    return true;
  }
  bool end_array() override {
    --depth;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

// The stored text of entry `key` of "data", or null.
json stored_text(const json& data, const char* key) {
  const auto it = data.find(key);
  return it != data.end() && it->is_string() ? *it : json();
}

// Summaries already made, by name, with the size and change time of the file they came from: the
// panel asks again each time it opens, and a file of 200,000 movements takes long to read.
struct Known {
  struct stat file;
  json summary;
};
std::mutex known_mutex;
std::map<std::string, Known, std::less<>> known;

std::optional<struct stat> stat_of(const AppHandle& app, std::string_view name) {
  auto dir = backup_dir(app);
  if (!dir.ok() || check_backup_name(name) != name) return std::nullopt;
  struct stat st {};
  if (::lstat((dir.value() / std::string(name)).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return st;
}

// The same file, unchanged: a rename over it gives another inode, a rewrite another change time.
bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
         a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

Result<json> summarize(const AppHandle& app, std::string_view name) {
  auto text = backup_read(app, name);
  if (!text.ok()) return Result<json>::failure(text.error());
  const json file = json::parse(text.value(), nullptr, /*allow_exceptions=*/false);
  if (!file.is_object()) return Result<json>::failure(std::string(kInvalidBackup));
  const auto data_it = file.find("data");
  const json data = data_it != file.end() && data_it->is_object() ? *data_it : json::object();
  const json movs_text = stored_text(data, "kivoFin_movs");
  std::size_t movs = 0;
  if (movs_text.is_string()) {
    CountTopLevel counter;
    if (json::sax_parse(movs_text.get_ref<const std::string&>(), &counter, json::input_format_t::json, false) &&
        counter.array) {
      movs = counter.count;
    }
  }
  return Result<json>::success(json{{"movimientos", movs},
                                    {"saldos", stored_text(data, "kivoFin_saldos")},
                                    {"tasa", stored_text(data, "kivoFin_tasa")}});
}

}  // namespace

Result<json> backup_summary(const AppHandle& app, std::string_view name) {
  const auto before = stat_of(app, name);
  if (before) {
    const std::lock_guard lock(known_mutex);
    if (auto it = known.find(name); it != known.end() && same_file(*before, it->second.file)) {
      return Result<json>::success(it->second.summary);
    }
  }
  auto made = summarize(app, name);
  // Kept only when the file did not change while it was read.
  const auto after = stat_of(app, name);
  const std::lock_guard lock(known_mutex);
  if (made.ok() && before && after && same_file(*before, *after)) {
    known.insert_or_assign(std::string(name), Known{*after, made.value()});
  } else {
    known.erase(std::string(name));
  }
  return made;
}

}  // namespace kivo
