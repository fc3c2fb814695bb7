// What the person is told matches the disk after a restart, at every injection point: each operation
// (a save, a backup, a restore, a restore over a damaged database, the first start's migration) runs
// in a child process with the Nth open, write, fsync, rename or ftruncate under its folder failing with
// EIO or ENOSPC (once, or from then on) or the process ending there; then the parent opens the
// folder afresh, as the next start would, and compares.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <nlohmann/json.hpp>

#include "backup/files.hpp"
#include "backup/folder.hpp"
#include "bridge/dialog_commands.hpp"
#include "bridge/dispatcher.hpp"
#include "faults/shim.hpp"
#include "os/files.hpp"
#include "store/database.hpp"
#include "temp_dir.hpp"

namespace kivo {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using testing::put;
using testing::slurp;
using testing::TempDir;
namespace fault = testing::fault;

const std::string kId = "ve.kivo.Vorediva";
const std::string kChosen = "kivo-finanzas-20261201-100000.json";
const std::string kBackup =
    R"({"app":"vorediva","ver":1,"ts":1,"data":{"kivoFin_tasa":"2","kivoFin_movs":"[{\"id\":9}]"}})";

// What the child was told: the answer's JSON, or "killed" when it ended at the injected call.
struct Told {
  bool killed = false;
  bool ok = false;
  json value;
  std::string error;
};

struct Scenario {
  const char* what;
  // The folder as it is before (the parent makes it, unarmed).
  std::function<void(const fs::path& data)> before;
  // The command the child sends, and its arguments as JSON text.
  const char* command;
  const char* args;
  // The folder after, as the next start finds it, against what was told.
  std::function<void(const fs::path& data, const Told& told)> check;
};

Told run(const fs::path& home, const Scenario& s, const fault::Plan& plan, int counted[5] = nullptr) {
  int pipe_fd[2];
  EXPECT_EQ(::pipe(pipe_fd), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fd[0]);
    const AppHandle app{kId, [&] { return std::optional<fs::path>(home); }};
    auto db = store::Database::open(home / kId);
    BackupFolder folder{app};
    fault::arm(home.string(), plan);
    const Reply r = dispatch(CommandContext{app, &db, std::nullopt, &folder}, s.command, json::parse(s.args));
    fault::disarm();
    json out = {{"ok", r.ok}, {"value", r.value}, {"error", r.error}};
    if (counted != nullptr) {
      json counts = json::array();
      for (auto c : fault::kCalls) counts.push_back(fault::count(c));
      out["counts"] = counts;
    }
    const std::string text = out.dump();
    [[maybe_unused]] auto n = ::write(pipe_fd[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(pipe_fd[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(pipe_fd[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  ::close(pipe_fd[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  Told told;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 86) {
    told.killed = true;
    return told;
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child crashed";
  const json got = json::parse(text, nullptr, false);
  if (!got.is_object()) return told;
  told.ok = got["ok"];
  told.value = got["value"];
  told.error = got["error"];
  if (counted != nullptr) {
    for (int i = 0; i < 5; ++i) counted[i] = got["counts"][i];
  }
  return told;
}

std::string slice(const fs::path& data, const std::string& key) {
  auto db = store::Database::open(data);
  auto all = db.read_all();
  if (!all.ok()) return "<unreadable: " + all.error() + ">";
  for (const auto& [k, v] : all.value()) {
    if (k == key) return v;
  }
  return "<none>";
}

std::vector<std::string> own_backups(const fs::path& home) {
  std::vector<std::string> out;
  const fs::path dir = home / kId / "copias";
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const auto n = e.path().filename().string();
    if (n.starts_with("kivo-finanzas-")) out.push_back(n);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A database with the person's data (two commits: one alone into an empty database is the example data).
void person(const fs::path& data) {
  auto db = store::Database::open(data);
  ASSERT_TRUE(db.commit({{"kivoFin_tasa", "1", std::nullopt}}).ok());
  ASSERT_TRUE(db.commit({{"kivoFin_movs", R"([{"id":1}])", std::nullopt}}).ok());
}
void chosen_backup(const fs::path& data) {
  fs::create_directories(data / "copias");
  put(data / "copias" / kChosen, kBackup);
}
// A failure is told with a Spanish sentence first, the system's words after it.
void spanish(const Told& t) {
  EXPECT_TRUE(t.error.starts_with("No se pudo") || t.error.starts_with("El disco")) << t.error;
}

const Scenario kScenarios[] = {
    {"save", [](const fs::path& data) { person(data); }, "store_commit",
     R"({"changes":[{"key":"kivoFin_movs","splice":{"start":1,"remove":0,"insert":["{\"id\":2}"]}}]})",
     [](const fs::path& data, const Told& t) {
       const std::string movs = slice(data, "kivoFin_movs");
       if (t.killed || t.error.starts_with(store::kUnsure)) {
         EXPECT_TRUE(movs == R"([{"id":1}])" || movs == R"([{"id":1},{"id":2}])") << movs;
       } else {
         EXPECT_EQ(movs, t.ok ? R"([{"id":1},{"id":2}])" : R"([{"id":1}])") << t.error;
       }
     }},
    {"backup", [](const fs::path& data) { person(data); }, "store_backup",
     R"({"name":"kivo-finanzas-20261215-120000.json"})",
     [](const fs::path& data, const Told& t) {
       const auto names = own_backups(data.parent_path());
       const bool there = std::find(names.begin(), names.end(), "kivo-finanzas-20261215-120000.json") != names.end();
       if (t.ok) {
         ASSERT_TRUE(there);
         EXPECT_NE(slurp(data / "copias" / "kivo-finanzas-20261215-120000.json").find(R"(\"id\":1)"),
                   std::string::npos);
       } else if (!t.killed) {
         spanish(t);
         // A name listed is always a whole backup: a failed write leaves none.
         EXPECT_FALSE(there) << t.error;
       }
       EXPECT_EQ(slice(data, "kivoFin_tasa"), "1");
     }},
    {"restore",
     [](const fs::path& data) {
       person(data);
       chosen_backup(data);
     },
     "store_restore", R"({"name":"kivo-finanzas-20261201-100000.json","antes":"kivo-finanzas-20261216-120000.json"})",
     [](const fs::path& data, const Told& t) {
       const std::string tasa = slice(data, "kivoFin_tasa");
       if (t.killed || t.error.starts_with(store::kUnsure)) {
         EXPECT_TRUE(tasa == "1" || tasa == "2") << tasa;
       } else {
         EXPECT_EQ(tasa, t.ok ? "2" : "1") << t.error;
         if (!t.ok) spanish(t);
       }
       // The chosen copy is never lost, under its name or marked as restored.
       bool chosen = false;
       for (const auto& n : own_backups(data.parent_path())) {
         if (n.starts_with(kChosen.substr(0, 29)) && slurp(data / "copias" / n) == kBackup) chosen = true;
       }
       EXPECT_TRUE(chosen);
     }},
    {"restore over a damaged database",
     [](const fs::path& data) {
       fs::create_directories(data);
       put(data / "datos.sqlite3", std::string(8192, 'x'));
       chosen_backup(data);
     },
     "store_restore", R"({"name":"kivo-finanzas-20261201-100000.json"})",
     [](const fs::path& data, const Told& t) {
       auto db = store::Database::open(data);
       const bool restored = slice(data, "kivoFin_tasa") == "2";
       EXPECT_TRUE(!t.ok || restored);
       if (!t.ok && !t.killed) {
         spanish(t);
         EXPECT_FALSE(restored) << t.error;
       }
       // Never a silent first start: either the restored data, or the damaged file still there and said.
       if (!restored) {
         EXPECT_TRUE(db.damaged() || !db.found_aside().empty()) << db.problem();
       }
       // The damaged bytes are kept whole somewhere.
       bool kept = false;
       for (const auto& e : fs::directory_iterator(data)) {
         const auto n = e.path().filename().string();
         if ((n == "datos.sqlite3" || (n.starts_with("datos.sqlite3.danado-") && !n.ends_with("-wal"))) &&
             slurp(e.path()) == std::string(8192, 'x')) {
           kept = true;
         }
       }
       EXPECT_TRUE(kept);
     }},
    {"the first start's migration", [](const fs::path& data) { fs::create_directories(data); }, "store_commit",
     R"({"changes":[{"key":"kivoFin_tasa","text":"3"},{"key":"kivoFin_movs","text":"[{\"id\":5}]"}],"import":true})",
     [](const fs::path& data, const Told& t) {
       const std::string tasa = slice(data, "kivoFin_tasa");
       const auto names = own_backups(data.parent_path());
       if (t.ok) {
         EXPECT_EQ(tasa, "3");
         ASSERT_TRUE(t.value.is_string());
         EXPECT_NE(std::find(names.begin(), names.end(), t.value.get<std::string>()), names.end());
       } else if (!t.killed && !t.error.starts_with(store::kUnsure)) {
         // Nothing moved: the old storage still holds it, and the page tries again.
         EXPECT_EQ(tasa, "<none>") << t.error;
       }
       // Data moved always has its backup.
       EXPECT_TRUE(tasa != "3" || !names.empty());
     }},
};

TEST(Faults, WhatThePersonIsToldIsWhatTheDiskHoldsAtEveryInjectionPoint) {
  struct Mode {
    const char* what;
    int error;
    bool from_then_on;
    bool kill;
  };
  const Mode modes[] = {
      {"EIO once", EIO, false, false},
      {"EIO from then on", EIO, true, false},
      {"ENOSPC once", ENOSPC, false, false},
      {"ENOSPC from then on", ENOSPC, true, false},
      {"killed", 0, false, true},
  };
  for (const auto& s : kScenarios) {
    int counted[5] = {};
    {
      TempDir t;
      s.before(t.path() / kId);
      const Told clean = run(t.path(), s, fault::Plan{}, counted);
      ASSERT_TRUE(clean.ok) << s.what << ": " << clean.error;
      s.check(t.path() / kId, clean);
    }
    int points = 0;
    for (const auto call : fault::kCalls) {
      const int calls = counted[static_cast<int>(call)];
      points += calls;
      for (int nth = 1; nth <= calls; ++nth) {
        for (const auto& m : modes) {
          SCOPED_TRACE(std::string(s.what) + ": " + fault::name(call) + " #" + std::to_string(nth) + ", " + m.what);
          TempDir t;
          s.before(t.path() / kId);
          const Told told = run(t.path(), s, fault::Plan{call, nth, m.error, m.from_then_on, m.kill});
          s.check(t.path() / kId, told);
        }
      }
    }
    // Every operation writes and syncs: a table of no injection points would test nothing.
    EXPECT_GT(counted[static_cast<int>(fault::Call::fsync)], 0) << s.what;
    EXPECT_GT(points, 3) << s.what;
  }
}

// A spreadsheet sent in parts, with its writes failing as a full or broken disk makes them: the part
// or the close that met the failure says the system's reason, the calls after it are refused as of a
// spent token, and the folder keeps the file of before and nothing else (no half file, no temporary).
TEST(Faults, ASpreadsheetInPartsLeavesNoHalfFile) {
  const std::string gone(kChoiceGone);
  const std::string full = os::error_text(ENOSPC);
  const std::string broken = os::error_text(EIO);
  struct Case {
    const char* what;
    fault::Plan plan;
    std::vector<std::string> told;  // three parts, then the close ("" answered null)
  };
  const Case cases[] = {
      {"no failure", fault::Plan{}, {"", "", "", ""}},
      {"the temporary file cannot be made", {fault::Call::open, 1, ENOSPC, true}, {full, gone, gone, gone}},
      {"the disk full at the second part", {fault::Call::write, 2, ENOSPC, true}, {"", full, gone, gone}},
      {"the disk full at the last part, once", {fault::Call::write, 3, ENOSPC, false}, {"", "", full, gone}},
      {"the sync fails", {fault::Call::fsync, 1, EIO, false}, {"", "", "", broken}},
      {"the rename fails", {fault::Call::rename, 1, EIO, false}, {"", "", "", broken}},
  };
  const std::string parts[] = {
      "\xEF\xBB\xBF"
      "fecha;tipo\r\n",
      "01/12/2026;Gasto\r\n", "02/12/2026;\"Pan; dulce\"\r\n"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir t;
    const fs::path mes = t.path() / "mes.csv";
    put(mes, "la hoja de antes");
    const AppHandle app{kId, [&] { return std::optional<fs::path>(t.path()); }};
    ChosenFiles chosen;
    const std::string token = chosen.issue(mes, ChosenKind::text);
    const CommandContext ctx{app, nullptr, std::nullopt, nullptr, &chosen};
    std::vector<std::string> told;
    fault::arm(t.path().string(), c.plan);
    for (const auto& part : parts) {
      const Reply r = dispatch(ctx, "text_export_part", json{{"token", token}, {"contents", part}});
      told.push_back(r.ok ? "" : r.error);
    }
    const Reply closed = dispatch(ctx, "text_export_close", json{{"token", token}, {"keep", true}});
    told.push_back(closed.ok ? "" : closed.error);
    fault::disarm();
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(slurp(mes), closed.ok ? parts[0] + parts[1] + parts[2] : "la hoja de antes");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(t.path())) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"mes.csv"});
  }
}

}  // namespace
}  // namespace kivo
