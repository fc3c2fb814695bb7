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
  // std::nullopt stands for a refused name, as opposed to one that was merely shortened.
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
      // What Windows takes for another name or for a device is refused on every system.
      {"copia.", std::nullopt},
      {"copia.json.", std::nullopt},
      {"copia .", std::nullopt},
      {"nul", std::nullopt},
      {"NUL.json", std::nullopt},
      {"con", std::nullopt},
      {"Aux.txt.json", std::nullopt},
      {"prn.json", std::nullopt},
      {"COM1.json", std::nullopt},
      {"lpt9", std::nullopt},
      {"n/ul.json", std::nullopt},  // what is left is the device
      {"nul-copia.json", "nul-copia.json"},
      {"console.json", "console.json"},
      {"COM10.json", "COM10.json"},
      {"com.json", "com.json"},
      {"auxiliar", "auxiliar"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(check_backup_name(c.passed), c.kept) << "name: \"" << c.passed << "\"";
  }
}

// The length 8 is needed: built from the bare literal, the string would end at the nul and hold
// just "a".
TEST(NameCheck, EmbeddedNulIsDropped) { EXPECT_EQ(check_backup_name(std::string("a\0b.json", 8)), "ab.json"); }

// Windows file names ignore case: a backup written under a name that an entry already has in other
// capitals would replace that entry there. Refused on Linux too, so a folder copied to Windows holds
// the same backups; the same name in the same case is replaced as always.
TEST(NameCheck, ANameThatDiffersOnlyInCaseFromAnEntryIsRefused) {
  testing::TempDir home;
  const DataHome app{"ve.kivo.Vorediva", [&] { return std::optional(home.path()); }};
  const fs::path dir = home.path() / "ve.kivo.Vorediva" / "copias";
  ASSERT_TRUE(backup_write(app, "Copia.json", "primera").ok());
  ASSERT_TRUE(backup_write(app, "kivo-finanzas-20260101-000000.json", "stamped").ok());
  const std::pair<const char*, std::string> refused[] = {
      {"copia.json", "Copia.json"},
      {"COPIA.JSON", "Copia.json"},
      {"KIVO-finanzas-20260101-000000.json", "kivo-finanzas-20260101-000000.json"},
  };
  for (const auto& [name, twin] : refused) {
    const auto w = backup_write(app, name, "segunda");
    ASSERT_FALSE(w.ok()) << name;
    EXPECT_EQ(w.error(), std::string(kCaseTwin) + twin) << name;
  }
  EXPECT_EQ(testing::slurp(dir / "Copia.json"), "primera");
  EXPECT_EQ(backup_list(app).value(), (std::vector<std::string>{"Copia.json", "kivo-finanzas-20260101-000000.json"}));
  EXPECT_EQ(backup_write(app, "Copia.json", "otra").value(), "Copia.json");
  EXPECT_EQ(testing::slurp(dir / "Copia.json"), "otra");
}

TEST(NameCheck, AStampLaterIsCalendarArithmetic) {
  const std::pair<const char*, int> asked[] = {
      {"kivo-finanzas-20250105-093007.json", 1},    {"kivo-finanzas-20251231-235959.json", 1},
      {"kivo-finanzas-20240228-235959.json", 1},    {"kivo-finanzas-20230228-235959.json", 1},
      {"kivo-finanzas-20250105-093007.json", 3600}, {"kivo-finanzas-20250330-015959.json", 1},
      {"kivo-finanzas-20250131-240000.json", 0},    {"kivo-finanzas-20251300-000000.json", 0},
  };
  const char* expected[] = {
      "kivo-finanzas-20250105-093008.json", "kivo-finanzas-20260101-000000.json",
      "kivo-finanzas-20240229-000000.json", "kivo-finanzas-20230301-000000.json",
      "kivo-finanzas-20250105-103007.json", "kivo-finanzas-20250330-020000.json",  // no summer time in a stamp
      "kivo-finanzas-20250201-000000.json",                                        // out-of-range fields roll over
      "kivo-finanzas-20251231-000000.json",
  };
  for (std::size_t i = 0; i < std::size(asked); ++i) {
    EXPECT_EQ(stamped_later(asked[i].first, asked[i].second), expected[i]) << asked[i].first;
  }
}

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
    // A refusal is a fine outcome here, which is why accepted names are counted and checked at the
    // end.
    if (!kept) continue;
    ++accepted;
    ASSERT_FALSE(kept->empty());
    ASSERT_NE(kept->front(), '.') << name;
    ASSERT_EQ(kept->find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_."),
              std::string::npos)
        << name;
    // lexically_normal resolves ".." on the text alone, so the folder need not exist.
    const fs::path target = (dir / *kept).lexically_normal();
    ASSERT_EQ(target.parent_path(), dir) << name;
    // Checking an accepted name again must change nothing.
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
