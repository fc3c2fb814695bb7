// Data folders damaged from outside, through start-up: the database opened on them, the data the page
// is served, a commit tried, and the files left as they were found.
#include <gtest/gtest.h>
#include <sqlite3.h>
#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <functional>
#include <map>

#include "backup/format.hpp"
#include "base/utf8.hpp"
#include "platform.hpp"
#include "store/database.hpp"
#include "store/page_data.hpp"
#include "temp_dir.hpp"

namespace kivo::store {
namespace {
namespace fs = std::filesystem;
using kivo::testing::put;
using kivo::testing::slurp;
using kivo::testing::TempDir;
using nlohmann::json;

const char* const kMovs = R"([{"id":1,"desc":"Pan"},{"id":2,"desc":"Pasaje"}])";

void raw_sql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(utf8_of_path(file).c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// A profile a clean close left behind: the data in the file, no side files.
void household(const fs::path& folder) {
  Database db = Database::open(folder);
  ASSERT_EQ(db.problem(), "");
  ASSERT_TRUE(db.commit({{"kivoFin_tasa", "41.5", std::nullopt}, {"kivoFin_movs", kMovs, std::nullopt}}).ok());
}

void a_backup(const fs::path& folder) {
  fs::create_directories(folder / "copias");
  put(folder / "copias" / "kivo-finanzas-20261215-120000.json",
      R"({"app":"vorediva","ver":1,"ts":1,"data":{"kivoFin_tasa":"41.5"}})");
}

// What the page is served, parsed as the page parses it; a text that is not JSON fails the test.
json served(Database& db) {
  const std::string text = page_data_json(db);
  const json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
  EXPECT_FALSE(parsed.is_discarded()) << text;
  return parsed;
}

// Every file of the folder (links not followed) with a digest of its bytes and its mode.
std::map<std::string, std::pair<size_t, unsigned>> files_of(const fs::path& folder) {
  std::map<std::string, std::pair<size_t, unsigned>> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const fs::file_status st = fs::symlink_status(e.path());
    const std::string bytes = fs::is_regular_file(st) ? slurp(e.path()) : fs::is_symlink(st) ? "->" : "";
    out[fs::relative(e.path(), folder).string()] = {std::hash<std::string>{}(bytes),
                                                    static_cast<unsigned>(st.permissions() & fs::perms::mask)};
  }
  return out;
}

// Runs `body` in a child process as a user without root's powers (root reads and writes whatever
// the modes say), on `dir` handed over to that user; its failures come back as text. Windows has no
// such user: nobody writes a read-only file there.
std::string unprivileged([[maybe_unused]] const fs::path& dir, const std::function<std::string()>& body) {
#ifdef _WIN32
  return body();
#else
  int out[2];
  if (::pipe(out) != 0) return "pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    std::string failure;
    if (::geteuid() == 0) {
      constexpr uid_t kNobody = 65534;
      for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (::lchown(e.path().c_str(), kNobody, kNobody) != 0) failure = "lchown " + e.path().string();
      }
      if (::chown(dir.c_str(), kNobody, kNobody) != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
          ::setuid(kNobody) != 0) {
        failure = "no se pudo dejar de ser root";
      }
    }
    if (failure.empty()) failure = body();
    if (::write(out[1], failure.data(), failure.size()) < 0) _exit(3);
    _exit(failure.empty() ? 0 : 1);
  }
  ::close(out[1]);
  std::string failure;
  char buf[512];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) failure.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return "the child died: " + std::to_string(status) + " " + failure;
  return failure;
#endif
}

// A mode as a person sets it (on Windows only the owner's write counts: the read-only mark).
bool set_mode(const fs::path& p, unsigned mode) {
  std::error_code ec;
  fs::permissions(p, static_cast<fs::perms>(mode), ec);
  return !ec;
}

TEST(StoreProfiles, DamagedProfilesAreReportedServedAsJsonAndNeverWritten) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& folder)> make;
    const char* reason;  // part of the notice, after the path
  };
  std::vector<Case> cases = {
      {"an emptied file where backups exist",
       [](const fs::path& f) {
         household(f);
         a_backup(f);
         put(f / kFileName, "");
       },
       "está vacío (0 bytes) y hay copias de seguridad"},
      {"a table missing",
       [](const fs::path& f) {
         household(f);
         raw_sql(f / kFileName, "DROP TABLE slice_row");
       },
       "no es un archivo de datos de KIVO"},
      {"a table of something else beside ours",
       [](const fs::path& f) {
         household(f);
         raw_sql(f / kFileName, "CREATE TABLE other(x)");
       },
       "no es un archivo de datos de KIVO"},
      {"a row that is not JSON",
       [](const fs::path& f) {
         household(f);
         raw_sql(f / kFileName, R"(UPDATE slice_row SET json = '{"id":2,' WHERE pos = 1024)");
       },
       "un elemento de kivoFin_movs no es JSON"},
      {"a row that tries to leave the data",
       [](const fs::path& f) {
         household(f);
         raw_sql(f / kFileName,
                 R"(UPDATE slice_row SET json = '1]},x:(document.title="inyectado"),y:{z:[1' WHERE pos = 0)");
       },
       "un elemento de kivoFin_movs no es JSON"},
      {"a whole slice that is not JSON",
       [](const fs::path& f) {
         household(f);
         raw_sql(f / kFileName, R"(UPDATE slice SET whole = '41,5' WHERE key = 'kivoFin_tasa')");
       },
       "kivoFin_tasa no es JSON"},
      {"a newer version",
       [](const fs::path& f) {
         household(f);
         raw_sql(f / kFileName, "PRAGMA user_version=99");
       },
       "es de una versión más nueva de la app"},
      {"a folder in its place", [](const fs::path& f) { fs::create_directories(f / kFileName); },
       "no es un archivo normal"},
  };
#ifndef _WIN32  // Wine makes no links (CreateSymbolicLinkW reports success and makes nothing)
  cases.push_back({"a link to a file elsewhere",
                   [](const fs::path& f) {
                     household(f);
                     fs::rename(f / kFileName, f.parent_path() / "elsewhere.sqlite3");
                     ::chmod((f.parent_path() / "elsewhere.sqlite3").c_str(), 0644);
                     fs::create_symlink(f.parent_path() / "elsewhere.sqlite3", f / kFileName);
                   },
                   "es un enlace, no un archivo"});
  cases.push_back({"a link to nothing",
                   [](const fs::path& f) {
                     fs::create_directories(f);
                     fs::create_symlink(f.parent_path() / "nowhere.sqlite3", f / kFileName);
                   },
                   "es un enlace, no un archivo"});
#endif
  for (const auto& c : cases) {
    TempDir t;
    const fs::path folder = t.path() / "ve.kivo.Vorediva";
    c.make(folder);
    set_mode(folder, 0700);
    const auto before = files_of(t.path());
    Database db = Database::open(folder, looks_like_backup);
    const json page = served(db);
    const std::string notice = page.value("problema", "");
    EXPECT_TRUE(db.damaged()) << c.name;
    EXPECT_NE(notice.find((folder / kFileName).string() + ")"), std::string::npos) << c.name << ": " << notice;
    EXPECT_NE(notice.find(c.reason), std::string::npos) << c.name << ": " << notice;
    // The page knows that what it shows is not the person's data, and keeps nothing of the file's.
    EXPECT_EQ(page.value("leidos", true), false) << c.name;
    EXPECT_EQ(page.value("migrar", true), false) << c.name;
    EXPECT_EQ(page.value("slices", json()), json::object()) << c.name;
    EXPECT_FALSE(db.commit({{"kivoFin_tasa", "36", std::nullopt}}).ok()) << c.name;
    EXPECT_FALSE(db.snapshot().ok()) << c.name;
    EXPECT_EQ(files_of(t.path()), before) << c.name;
  }
}

// The zero-byte file of a start that died before its first commit, with no backup anywhere, is a
// first start: the page moves the old storage and saves.
TEST(StoreProfiles, AnEmptyFileWithoutBackupsIsAFirstStart) {
  TempDir t;
  fs::create_directories(t.path() / "copias");
  put(t.path() / "copias" / "notas.txt", "no es una copia");
  put(t.path() / kFileName, "");
  Database db = Database::open(t.path());
  EXPECT_EQ(db.problem(), "");
  const json page = served(db);
  EXPECT_EQ(page["migrar"], true);
  EXPECT_EQ(page["leidos"], true);
  EXPECT_TRUE(db.commit({{"kivoFin_tasa", "36", std::nullopt}}).ok());
}

// Stored texts that are JSON but would end a script or a line of one come back exactly.
TEST(StoreProfiles, StoredTextsReachThePageExactly) {
  TempDir t;
  Database db = Database::open(t.path());
  const std::string hostile = json("</script><script>document.title='x'</script>\u2028\u2029 \\ \" ñ 🧀").dump();
  const std::string movs = "[" + hostile + R"(,{"desc":"<!--"}])";
  ASSERT_TRUE(db.commit({{"kivoFin_theme", hostile, std::nullopt}, {"kivoFin_movs", movs, std::nullopt}}).ok());
  const json page = served(db);
  EXPECT_EQ(page["slices"]["kivoFin_theme"], json::parse(hostile));
  EXPECT_EQ(page["slices"]["kivoFin_movs"], json::parse(movs));
  EXPECT_EQ(page["problema"], "");
  EXPECT_EQ(page["leidos"], true);
}

// Modes a person set, as a user without root's powers: the real reason is said, the data still
// reaches the page, nothing is made writable behind their back, and saving resumes once they undo it.
TEST(StoreProfiles, ReadOnlyFolderOrFileThenWritableAgain) {
  struct Case {
    const char* name;
    const char* target;  // "" for the folder, else the file
    unsigned mode;
    const char* notice;  // the start of the notice, before the path
  };
  std::vector<Case> cases = {
      {"the file read-only (0400)", kFileName.data(), 0400, "No se puede escribir en el archivo de datos: "},
  };
  // Windows ignores the read-only mark of a folder.
  if (!testing::kWindows) {
    cases.push_back(
        {"the folder read-only after a clean close", "", 0500, "No se puede escribir en la carpeta de datos: "});
  }
  for (const auto& c : cases) {
    TempDir t;
    const fs::path folder = t.path() / "ve.kivo.Vorediva";
    household(folder);
    ASSERT_FALSE(fs::exists(folder / "datos.sqlite3-wal")) << "not a clean close";
    const fs::path target = folder / c.target;
    const std::string failure = unprivileged(t.path(), [&]() -> std::string {
      if (!set_mode(target, c.mode)) return "chmod";
      const auto before = files_of(folder);
      Database db = Database::open(folder);
      const json page = served(db);
      const std::string expected = std::string(c.notice) + (c.target[0] == '\0' ? folder : target).string() + ": " +
                                   testing::os_text(EACCES, testing::kAccessDenied);
      std::string out;
      if (db.damaged()) out += "damaged; ";
      if (db.problem() != expected) out += "problem: " + db.problem() + " (wanted " + expected + "); ";
      if (page.value("problema", "") != expected) out += "served problem: " + page.dump() + "; ";
      if (page.value("leidos", false) != true || page["slices"].value("kivoFin_movs", json()) != json::parse(kMovs))
        out += "the data did not reach the page: " + page.dump() + "; ";
      if (db.commit({{"kivoFin_tasa", "36", std::nullopt}}).ok()) out += "a commit went in; ";
      if (files_of(folder) != before) out += "the files changed; ";
      // The person makes it writable again: the next commit goes in, and a new start finds it.
      if (!set_mode(target, c.target[0] == '\0' ? 0700 : 0600)) return out + "chmod back";
      if (auto r = db.commit({{"kivoFin_tasa", "36", std::nullopt}}); !r.ok()) out += "still refused: " + r.error();
      Database again = Database::open(folder);
      if (again.problem() != "") out += "again: " + again.problem();
      if (auto one = again.read_one("kivoFin_tasa"); !one.ok() || one.value() != "36") out += "not kept; ";
      return out;
    });
    EXPECT_EQ(failure, "") << c.name;
  }
}

}  // namespace
}  // namespace kivo::store
