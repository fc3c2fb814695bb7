#include "backup_file.hpp"

#include <ctime>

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

Result<std::string> backup_contents(Database& db, std::chrono::system_clock::time_point when) {
  auto data = db.snapshot();
  if (!data.ok()) return Result<std::string>::failure(data.error());
  nlohmann::ordered_json file = nlohmann::ordered_json::object();
  file["app"] = "vorediva";
  file["ver"] = 1;
  file["ts"] = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  file["data"] = std::move(data.value());
  return Result<std::string>::success(file.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

Done write_backup(const AppHandle& app, Database& db, const std::string& name) {
  auto contents = backup_contents(db, std::chrono::system_clock::now());
  if (!contents.ok()) return Done::failure(contents.error());
  return backup_write(app, name, contents.value());
}

}  // namespace kivo::store
