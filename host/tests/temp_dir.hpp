// A fresh temporary folder for one test, removed afterwards. Its name holds what a person's user folder
// may hold ("José", "María Ñañez", "李 🙂"), so every test that writes files runs under such a folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

#include "base/utf8.hpp"

namespace kivo::testing {

class TempDir {
 public:
  TempDir() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::mt19937_64 rng{std::random_device{}()};
    for (int attempt = 0; attempt < 16 && path_.empty(); ++attempt) {
      const auto candidate =
          base / path_of_utf8("kivo-test-José María Ñañez 李 🙂-" + std::to_string(rng() % 1'000'000'000));
      std::error_code ec;
      // Made only when nothing was there: no other test's folder is ever shared.
      if (std::filesystem::create_directory(candidate, ec)) path_ = candidate;
    }
    if (path_.empty()) std::abort();
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void put(const std::filesystem::path& p, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes can be read back at
  // once.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace kivo::testing
