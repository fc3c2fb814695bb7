#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>

#include "backup/files.hpp"
#include "temp_dir.hpp"

namespace kivo {
namespace {
namespace fs = std::filesystem;

struct NameCase {
  const char* passed;
  std::optional<std::string> kept;
};

TEST(NameCheck, KeepsOnlySafeCharactersAndRefusesWhatCouldNameAPath) {
  const NameCase cases[] = {
      {"kivo-finanzas-20240315-101500.json", "kivo-finanzas-20240315-101500.json"},
      {"Copia_2.v1.json", "Copia_2.v1.json"},
      {"mi copia.json", "micopia.json"},
      {"José Núñez.json", "JosNez.json"},
      {"x/y.json", "xy.json"},
      {"x\\y.json", "xy.json"},
      {"C:\\Users\\a.json", "CUsersa.json"},
      {"a..b", "a..b"},
      {"\xF0\x9F\x99\x82smile", "smile"},
      {"../x", std::nullopt},
      {"..\\x", std::nullopt},
      {"/.hidden", std::nullopt},
      {"é.json", std::nullopt},  // what is left begins with a dot
      {".", std::nullopt},
      {"..", std::nullopt},
      {"....", std::nullopt},
      {"", std::nullopt},
      {" /\\:*?ñ", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(check_backup_name(c.passed), c.kept) << "name: \"" << c.passed << "\"";
  }
}

TEST(NameCheck, EmbeddedNulIsDropped) { EXPECT_EQ(check_backup_name(std::string("a\0b.json", 8)), "ab.json"); }

// Whatever the page passes, an accepted name is a single entry directly inside the backup folder.
TEST(NameCheck, RandomNamesNeverLeaveTheBackupFolder) {
  const std::string pieces[] = {
      "a",   "Z", "9",  "-",   "_", ".", "..", "/", "\\", ":", " ", "é", "\xF0\x9F\x99\x82", std::string(1, '\0'),
      "%2e", "~", "\t", "\xFF"};
  std::mt19937 rng(20240315);
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1), length(0, 12);
  const fs::path dir = "/data/ve.kivo.Vorediva/copias";
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string name;
    for (size_t n = length(rng); n > 0; --n) name += pieces[piece(rng)];
    const auto kept = check_backup_name(name);
    if (!kept) continue;
    ++accepted;
    ASSERT_FALSE(kept->empty());
    ASSERT_NE(kept->front(), '.') << name;
    ASSERT_EQ(kept->find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_."),
              std::string::npos)
        << name;
    const fs::path target = (dir / *kept).lexically_normal();
    ASSERT_EQ(target.parent_path(), dir) << name;
    ASSERT_EQ(check_backup_name(*kept), kept) << "the check is not stable for " << name;
  }
  EXPECT_GT(accepted, 1000);  // the generator does reach accepted names
}

// The same through the real commands: after writing random names, everything made is a direct child
// of the backup folder.
TEST(NameCheck, RandomWritesStayInsideTheBackupFolder) {
  testing::TempDir home;
  const DataHome app{"ve.kivo.Vorediva", [&] { return std::optional(home.path()); }};
  const fs::path dir = home.path() / "ve.kivo.Vorediva" / "copias";
  const std::string pieces[] = {"a", "b", ".", "..", "/", "\\", "é", " "};
  std::mt19937 rng(7);
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1), length(1, 8);
  for (int i = 0; i < 300; ++i) {
    std::string name;
    for (size_t n = length(rng); n > 0; --n) name += pieces[piece(rng)];
    (void)backup_write(app, name, "x");
  }
  for (const auto& entry : fs::recursive_directory_iterator(home.path())) {
    const fs::path p = entry.path();
    const bool on_the_way = p == home.path() / "ve.kivo.Vorediva" || p == dir;
    EXPECT_TRUE(on_the_way || p.parent_path() == dir) << p;
  }
}

}  // namespace
}  // namespace kivo
