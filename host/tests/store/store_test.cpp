// The database of slices on real files in a temporary folder.
#include <gtest/gtest.h>
#include <sqlite3.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <csignal>

#include "base/utf8.hpp"
#include "platform.hpp"
#include "store/database.hpp"
#include "store/json_rows.hpp"
#include "temp_dir.hpp"

namespace kivo::store {
namespace {
namespace fs = std::filesystem;
using kivo::testing::put;
using kivo::testing::slurp;
using kivo::testing::TempDir;

// Fills Change in member order: key, full text, no splice. The value replaces whatever the key
// held.
Change whole(std::string key, std::string text) { return {std::move(key), std::move(text), std::nullopt}; }
// The counterpart of whole: the text stays unset and the Splice says which elements go and which
// come in. Positions count list elements, not characters, and each string in insert is the JSON of
// one element: start 0, remove 0 and one object turn [] into a list of that object.
Change splice(std::string key, size_t start, size_t remove, std::vector<std::string> insert) {
  return {std::move(key), std::nullopt, Splice{start, remove, std::move(insert)}};
}

std::string text_of(Database& db, const std::string& key) {
  auto t = db.read_one(key);
  EXPECT_TRUE(t.ok()) << t.error();
  return t.ok() && t.value() ? *t.value() : "<none>";
}

unsigned mode_of(const fs::path& p) { return static_cast<unsigned>(fs::status(p).permissions() & fs::perms::mask); }

int user_version(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(utf8_of_path(file).c_str(), &db);
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &q, nullptr);
  sqlite3_step(q);
  const int v = sqlite3_column_int(q, 0);
  sqlite3_finalize(q);
  sqlite3_close(db);
  return v;
}

void raw_sql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(utf8_of_path(file).c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

TEST(Store, OpensANewPrivateDatabaseAndKeepsSlicesAcrossOpenings) {
  TempDir t;
  const fs::path folder = t.path() / "data" / "ve.kivo.Vorediva";
  {
    Database db = Database::open(folder);
    ASSERT_EQ(db.problem(), "");
    EXPECT_TRUE(db.empty().value());
    ASSERT_TRUE(db.commit({whole("kivoFin_theme", "\"dark\""), whole("kivoFin_tasa", "92.47")}).ok());
  }
  Database db = Database::open(folder);
  ASSERT_EQ(db.problem(), "");
  const Slices expected = {{"kivoFin_theme", "\"dark\""}, {"kivoFin_tasa", "92.47"}};
  EXPECT_EQ(db.read_all().value(), expected);
  EXPECT_EQ(user_version(db.file()), kSchemaVersion);
  // The household's data is the user's alone: folders 0700, the file and its side files 0600 (on
  // Windows, the ACL the user's folder passes on).
  if (!testing::kWindows) {
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_EQ(mode_of(t.path() / "data"), 0700u);
  }
  for (const char* f : {"datos.sqlite3", "datos.sqlite3-wal", "datos.sqlite3-shm"}) {
    ASSERT_TRUE(fs::exists(folder / f)) << f;
    if (!testing::kWindows) {
      EXPECT_EQ(mode_of(folder / f), 0600u) << f;
    }
  }
}

TEST(Store, ClosesTheFoldersAnEarlierReleaseLeftOpen) {
#ifdef _WIN32
  GTEST_SKIP() << "no release wrote modes on Windows: its folders carry the user's ACL";
#else
  TempDir t;
  const fs::path folder = t.path() / "ve.kivo.Vorediva";
  fs::create_directories(folder);
  ::chmod(folder.c_str(), 0755);
  put(folder / kFileName, "");
  ::chmod((folder / kFileName).c_str(), 0644);
  Database db = Database::open(folder);
  ASSERT_EQ(db.problem(), "");
  EXPECT_EQ(mode_of(folder), 0700u);
  EXPECT_EQ(mode_of(folder / kFileName), 0600u);
#endif
}

TEST(Store, SchemaVersions) {
  struct Case {
    const char* name;
    const char* sql;  // run on the file before opening
    // False stands for a file that open must refuse. Such a file may be perfectly healthy SQLite,
    // yet damaged() is expected to be true for it as well.
    bool usable;
  };
  const Case cases[] = {
      {"an empty file becomes the current schema", "", true},
      {"a version-0 file without tables is migrated", "PRAGMA user_version=0", true},
      {"a newer version is left alone", "PRAGMA user_version=99", false},
      {"a database of something else is left alone", "CREATE TABLE other(x)", false},
  };
  for (const auto& c : cases) {
    TempDir t;
    put(t.path() / kFileName, "");
    raw_sql(t.path() / kFileName, c.sql);
    // Taken after raw_sql has closed its connection, so it is the exact state that open finds.
    const std::string before = slurp(t.path() / kFileName);
    Database db = Database::open(t.path());
    EXPECT_EQ(db.problem().empty(), c.usable) << c.name << ": " << db.problem();
    if (c.usable) {
      EXPECT_EQ(user_version(t.path() / kFileName), kSchemaVersion) << c.name;
      EXPECT_TRUE(db.commit({whole("kivoFin_x", "1")}).ok()) << c.name;
    } else {
      EXPECT_TRUE(db.damaged()) << c.name;
      EXPECT_FALSE(db.commit({whole("kivoFin_x", "1")}).ok()) << c.name;
      // Compared after both the opening and a refused commit, so neither may have touched a byte.
      EXPECT_EQ(slurp(t.path() / kFileName), before) << c.name;
    }
  }
}

TEST(Store, ADamagedFileIsReportedAndNeverWritten) {
  TempDir t;
  std::string garbage(8192, '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919) % 251);
  put(t.path() / kFileName, garbage);
  Database db = Database::open(t.path());
  EXPECT_TRUE(db.damaged());
  EXPECT_NE(db.problem().find("dañado"), std::string::npos) << db.problem();
  EXPECT_NE(db.problem().find(kFileName), std::string::npos) << db.problem();
  const auto refused = db.commit({whole("kivoFin_tasa", "40")});
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), db.problem());
  EXPECT_EQ(slurp(t.path() / kFileName), garbage);
  EXPECT_FALSE(fs::exists(t.path() / "datos.sqlite3-wal"));

  // Restoring a backup is the way out: the damaged file is set aside whole, a new one holds the copy.
  ASSERT_TRUE(db.restore({whole("kivoFin_tasa", "40")}).ok()) << db.problem();
  EXPECT_TRUE(db.problem().empty()) << db.problem();
  EXPECT_FALSE(db.damaged());
  EXPECT_EQ(db.read_one("kivoFin_tasa").value(), "40");
  std::vector<fs::path> aside;
  for (const auto& e : fs::directory_iterator(t.path())) {
    if (e.path().filename().string().starts_with("datos.sqlite3.danado-")) aside.push_back(e.path());
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(slurp(aside[0]), garbage);
  if (!testing::kWindows) {
    EXPECT_EQ(fs::status(t.path() / kFileName).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }
}

TEST(Store, DamageFoundWhileReadingIsReportedToo) {
  TempDir t;
  {
    Database db = Database::open(t.path());
    // Each row takes 31 to 34 bytes, so 3000 of them make about 100 KB, enough for the list to
    // spread over many pages.
    std::string big = "[";
    for (int i = 0; i < 3000; ++i) {
      if (i > 0) big += ',';
      big += "{\"id\":" + std::to_string(i) + ",\"desc\":\"compra de pan\"}";
    }
    ASSERT_TRUE(db.commit({whole("kivoFin_movs", big + "]")}).ok());
  }
  // Moves what the write-ahead log may still hold into the main file and empties the log. Pages
  // left there would be read instead of the ones overwritten below, and the damage would not show.
  raw_sql(t.path() / kFileName, "PRAGMA wal_checkpoint(TRUNCATE)");
  // Overwrite pages in the middle of the file, past the header and the schema.
  std::string bytes = slurp(t.path() / kFileName);
  // Keeps the loop below inside the string: it writes offsets 20000 to 35999.
  ASSERT_GT(bytes.size(), 40000u);
  for (size_t i = 20000; i < 36000; ++i) bytes[i] = static_cast<char>(0xA5);
  put(t.path() / kFileName, bytes);
  Database db = Database::open(t.path());
  // The damage lies beyond what opening must look at, so damaged() is asserted only after this
  // read has gone through the pages. From then on commits are refused too.
  const auto all = db.read_all();
  EXPECT_FALSE(all.ok());
  EXPECT_TRUE(db.damaged()) << db.problem();
  EXPECT_FALSE(db.commit({whole("kivoFin_tasa", "40")}).ok());
  EXPECT_EQ(slurp(t.path() / kFileName), bytes);
}

// Texts already checked are not checked again on every read (each backup reads everything), but a
// change that another program commits to the open file is still found at the next read.
TEST(Store, AChangeFromOutsideWhileOpenIsFoundAtTheNextRead) {
  struct Case {
    const char* name;
    const char* sql;
    const char* problem;
  };
  const Case cases[] = {
      {"a row", R"(UPDATE slice_row SET json = '{"id":2,' WHERE pos = 1024)", "un elemento de kivoFin_movs no es JSON"},
      {"a whole slice", R"(UPDATE slice SET whole = '41,5' WHERE key = 'kivoFin_tasa')", "kivoFin_tasa no es JSON"},
  };
  for (const auto& c : cases) {
    TempDir t;
    Database db = Database::open(t.path());
    ASSERT_TRUE(db.commit({whole("kivoFin_tasa", "40"), whole("kivoFin_movs", R"([{"id":1},{"id":2}])")}).ok());
    ASSERT_TRUE(db.read_all().ok()) << c.name;
    // The app's own commits keep the data readable, read after read.
    ASSERT_TRUE(db.commit({splice("kivoFin_movs", 0, 0, {R"({"id":0})"})}).ok());
    ASSERT_TRUE(db.read_all().ok()) << c.name;
    ASSERT_TRUE(db.read_all().ok()) << c.name;
    raw_sql(t.path() / kFileName, c.sql);
    const auto all = db.read_all();
    EXPECT_FALSE(all.ok()) << c.name;
    EXPECT_TRUE(db.damaged()) << c.name;
    EXPECT_NE(db.problem().find(c.problem), std::string::npos) << c.name << ": " << db.problem();
  }
}

TEST(Store, TwoSlicesAreOneTransaction) {
  TempDir t;
  Database db = Database::open(t.path());
  ASSERT_TRUE(db.commit({whole("kivoFin_saldos", R"({"efectivo":120})"), whole("kivoFin_movs", "[]")}).ok());
  // The movement is refused (not JSON): its balance must not be kept without it.
  const auto r = db.commit({whole("kivoFin_saldos", R"({"efectivo":100})"), whole("kivoFin_movs", "[{oops")});
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "kivoFin_movs: el texto no es JSON");
  // The balance of 100 was valid JSON and came first in the batch, yet 120 is still there: one bad
  // change discards its neighbours, whatever their order.
  EXPECT_EQ(text_of(db, "kivoFin_saldos"), R"({"efectivo":120})");
  EXPECT_EQ(text_of(db, "kivoFin_movs"), "[]");
  // A whole text and a splice may travel in the same commit.
  ASSERT_TRUE(
      db.commit({whole("kivoFin_saldos", R"({"efectivo":100})"), splice("kivoFin_movs", 0, 0, {R"({"id":1})"})}).ok());
  EXPECT_EQ(text_of(db, "kivoFin_saldos"), R"({"efectivo":100})");
  EXPECT_EQ(text_of(db, "kivoFin_movs"), R"([{"id":1}])");
}

TEST(Store, AFailedCommitSaysWhyAndChangesNothing) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file size limit to make the system refuse a write";
#else
  TempDir t;
  Database db = Database::open(t.path());
  ASSERT_TRUE(db.commit({whole("kivoFin_movs", "[1,2,3]")}).ok());
  // A file size limit makes the system refuse the write, as a full disk does.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 64 * 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  const std::string big = "\"" + std::string(200 * 1024, 'x') + "\"";
  const auto r = db.commit({splice("kivoFin_movs", 0, 0, {"0"}), whole("kivoFin_big", big)});
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, SIG_DFL);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("(os error 27)"), std::string::npos) << r.error();
  EXPECT_EQ(text_of(db, "kivoFin_movs"), "[1,2,3]");
  // Once the system allows it again the same change goes in.
  ASSERT_TRUE(db.commit({splice("kivoFin_movs", 0, 0, {"0"})}).ok()) << db.problem();
  Database again = Database::open(t.path());
  EXPECT_EQ(text_of(again, "kivoFin_movs"), "[0,1,2,3]");
  EXPECT_EQ(text_of(again, "kivoFin_big"), "<none>");
#endif
}

// The side files of a database under a user folder whose name is not ASCII are named beside it, byte
// for byte: a folder in the way of the -wal is found as what it is (damage) and nothing is written.
TEST(Store, UnderAUserFolderThatIsNotAscii) {
  for (const char* user : {"José", "María Ñañez", "李 🙂"}) {
    TempDir t;
    const fs::path folder = t.path() / path_of_utf8(user) / "AppData" / "ve.kivo.Vorediva";
    {
      Database db = Database::open(folder);
      ASSERT_EQ(db.problem(), "") << user;
      ASSERT_TRUE(
          db.commit({whole("kivoFin_tasa", "41.5"), whole("kivoFin_movs", R"([{"desc":"Café ñ 🙂"}])")}).ok());
      EXPECT_TRUE(fs::exists(folder / "datos.sqlite3-wal")) << user;
      EXPECT_TRUE(fs::exists(folder / "datos.sqlite3-shm")) << user;
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"datos.sqlite3"}) << user << ": a clean close leaves the file alone";
    {
      Database db = Database::open(folder);
      ASSERT_EQ(db.problem(), "") << user;
      EXPECT_EQ(text_of(db, "kivoFin_movs"), R"([{"desc":"Café ñ 🙂"}])") << user;
    }
    fs::create_directories(folder / "datos.sqlite3-wal");
    Database db = Database::open(folder);
    EXPECT_TRUE(db.damaged()) << user;
    EXPECT_NE(db.problem().find("dañado"), std::string::npos) << db.problem();
    EXPECT_NE(db.problem().find(utf8_of_path(folder / "datos.sqlite3-wal") + ": no es un archivo normal"),
              std::string::npos)
        << db.problem();
    EXPECT_FALSE(db.commit({whole("kivoFin_tasa", "36")}).ok()) << user;
  }
}

TEST(Store, SplicesKeepTheListExactlyAsThePageHasIt) {
  TempDir t;
  Database db = Database::open(t.path());
  // The list as the page would hold it. Each splice is applied here and in the database, and the
  // two texts must match.
  std::vector<std::string> model = {"1", "2", "3"};
  ASSERT_TRUE(db.commit({whole("kivoFin_l", "[1,2,3]")}).ok());
  struct Step {
    size_t start, remove;
    std::vector<std::string> insert;
  };
  // The steps build on each other: [1,2,3] becomes [0,1,2,3], then the 2 is replaced, 9 is
  // appended, and removing two from position 1 leaves [0,3,9]. The replacement has a comma and a
  // bracket inside a string, which must not be taken for the end of a row.
  const Step steps[] = {
      {0, 0, {"0"}},                          // a new movement first
      {2, 1, {"{\"x\":\"a,b]\"}"}},           // one replaced in the middle
      {4, 0, {"9"}},                          // at the end
      {1, 2, {}},                             // two deleted
      {1, 0, {"5", "6", "7", "8", "\"s\""}},  // several between two
      {0, 7, {}},                             // everything
      {0, 0, {"[]", "{}"}},
  };
  for (const auto& s : steps) {
    ASSERT_TRUE(db.commit({splice("kivoFin_l", s.start, s.remove, s.insert)}).ok());
    // Removal comes before insertion, both at start, which is the meaning of a Splice.
    model.erase(model.begin() + static_cast<long>(s.start), model.begin() + static_cast<long>(s.start + s.remove));
    model.insert(model.begin() + static_cast<long>(s.start), s.insert.begin(), s.insert.end());
    EXPECT_EQ(text_of(db, "kivoFin_l"), join_rows(model));
  }
  // Many inserts at one place use up the room between two rows: the list is renumbered.
  for (int i = 0; i < 40; ++i) {
    // The position stays 1, so each new element lands between the first one and the element
    // inserted just before it.
    ASSERT_TRUE(db.commit({splice("kivoFin_l", 1, 0, {std::to_string(i)})}).ok());
    model.insert(model.begin() + 1, std::to_string(i));
  }
  EXPECT_EQ(text_of(db, "kivoFin_l"), join_rows(model));
  // Out of the list, or a slice not kept as a list: refused, nothing changed.
  EXPECT_EQ(db.commit({splice("kivoFin_l", 50, 1, {})}).error(), "kivoFin_l: cambio fuera de la lista");
  // The spaces make this a non-compact array. It is kept as text, character for character, and so
  // has no rows to splice; a key that does not exist gets the same kNeedsWhole answer.
  ASSERT_TRUE(db.commit({whole("kivoFin_w", "[ 1, 2 ]")}).ok());
  EXPECT_EQ(text_of(db, "kivoFin_w"), "[ 1, 2 ]");
  EXPECT_EQ(db.commit({splice("kivoFin_w", 0, 0, {"0"})}).error(), kNeedsWhole);
  EXPECT_EQ(db.commit({splice("kivoFin_none", 0, 0, {"0"})}).error(), kNeedsWhole);
  EXPECT_EQ(text_of(db, "kivoFin_l"), join_rows(model));
}

TEST(JsonRows, SplitsOnlyCompactArraysOfJson) {
  struct Case {
    const char* text;
    // nullopt means the text cannot be kept as rows; an empty vector is a valid list without
    // elements.
    std::optional<std::vector<std::string_view>> rows;
  };
  // Commas inside strings or nested arrays do not split: the second case has four rows, not six.
  // In the third the escaped quote does not end the string, so it is one row. A space, a trailing
  // comma or an extra bracket rejects the whole text.
  const Case cases[] = {
      {"[]", std::vector<std::string_view>{}},
      {R"([{"a":"x,y"},[1,2],"]",3])", std::vector<std::string_view>{R"({"a":"x,y"})", "[1,2]", "\"]\"", "3"}},
      {R"(["a\"],b"])", std::vector<std::string_view>{R"("a\"],b")"}},
      {"[1, 2]", std::nullopt},
      {"[1,]", std::nullopt},
      {"{}", std::nullopt},
      {"[1]]", std::nullopt},
      {"\"[]\"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(split_compact_array(c.text), c.rows) << c.text;
}

}  // namespace
}  // namespace kivo::store
