// Where the person's data is found: <data home>/<identifier>/ holds the database and the backups.
// Every room that reaches the data folder takes this and nothing more (the profile makes it, the
// backups read and write under it).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kivo {

struct DataHome {
  std::string identifier;
  // The per-user data folder, looked up each time it is asked for (it may be made after start).
  std::function<std::optional<std::filesystem::path>()> data_home;
};

}  // namespace kivo
