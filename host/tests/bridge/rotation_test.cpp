// The rotation as the person meets it, through the commands: the copies a person most needs stay.
#include <gtest/gtest.h>

#include <algorithm>

#include "backup/files.hpp"
#include "backup/folder.hpp"
#include "backup/format.hpp"
#include "bridge/dispatcher.hpp"
#include "store/database.hpp"
#include "store/page_data.hpp"
#include "temp_dir.hpp"

namespace kivo {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using testing::put;
using testing::slurp;
using testing::TempDir;

class Rotation : public ::testing::Test {
 protected:
  TempDir t;
  AppHandle app{"ve.kivo.Vorediva", [this] { return std::optional<fs::path>(t.path()); }};
  fs::path dir = t.path() / "ve.kivo.Vorediva" / "copias";
  std::optional<store::Database> db;
  BackupFolder folder{app};

  void SetUp() override {
    fs::create_directories(dir);
    db.emplace(store::Database::open(t.path() / "ve.kivo.Vorediva"));
  }
  Reply call(const char* command, json args) {
    return dispatch(CommandContext{app, &*db, std::nullopt, &folder}, command, args);
  }
  // Yesterday's names (older than any backup made now), a second apart from 08:00:00, as a burst of
  // backups makes them.
  static std::string earlier(int i) {
    return backup_name(std::chrono::system_clock::now() - std::chrono::hours(24)).substr(0, 23) + "08" +
           (i < 10 ? "000" : "00") + std::to_string(i) + ".json";
  }
  static std::string text(int tasa) {
    return R"({"app":"vorediva","ver":1,"ts":1,"data":{"kivoFin_tasa":")" + std::to_string(tasa) + R"("}})";
  }
  void commit(int tasa) { ASSERT_TRUE(db->commit({{"kivoFin_tasa", std::to_string(tasa), std::nullopt}}).ok()); }
  // A backup after a change, as the page asks for one.
  Reply after_change(int tasa) {
    commit(tasa);
    return call("store_backup", {{"name", backup_name(std::chrono::system_clock::now())}, {"if_changed", true}});
  }
  std::vector<std::string> names() { return backup_list(app).value(); }
  bool has(const std::string& prefix) {
    const auto n = names();
    return std::any_of(n.begin(), n.end(), [&](const std::string& s) { return s.starts_with(prefix); });
  }
};

TEST_F(Rotation, ExampleDataNeverPushesABackupOut) {
  for (int i = 0; i < 15; ++i) put(dir / earlier(i), text(100 + i));
  // A new profile: the first commit into the empty database is the example data.
  commit(36);
  const Reply r = call("store_backup", {{"name", backup_name(std::chrono::system_clock::now())}, {"if_changed", true}});
  ASSERT_TRUE(r.ok) << r.error;
  const std::string example = r.value;
  EXPECT_EQ(names().size(), 16u);
  EXPECT_TRUE(has(earlier(0)));
  // Once the person changes anything the data is theirs, and backed up as any: that one takes the
  // place of the oldest, the example's backup takes none.
  ASSERT_TRUE(after_change(37).ok);
  EXPECT_EQ(names().size(), 17u - 1);
  EXPECT_TRUE(has(example));
  EXPECT_FALSE(has(earlier(0)));
  EXPECT_TRUE(has(earlier(1)));
}

TEST_F(Rotation, TheCopyBeforeAResetStaysThroughADayOfChanges) {
  commit(1);
  commit(2);
  const Reply before =
      call("store_backup", {{"name", backup_name(std::chrono::system_clock::now())}, {"motivo", "borrar"}});
  ASSERT_TRUE(before.ok) << before.error;
  EXPECT_TRUE(before.value.get<std::string>().ends_with("-antes-de-borrar.json")) << before.value;
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(after_change(10 + i).ok);
  EXPECT_TRUE(has(before.value.get<std::string>()));
  EXPECT_EQ(names().size(), 16u);  // fifteen plain ones and the marked one
  EXPECT_EQ(call("store_backup", {{"name", "x.json"}, {"motivo", "otro"}}).error, "store_backup: motivo desconocido");
}

TEST_F(Rotation, TheCopyRestoredAndTheOneBeforeItStayAndNoTwinFollows) {
  for (int i = 0; i < 15; ++i) put(dir / earlier(i), text(100 + i));
  commit(1);
  commit(2);
  // Restoring the oldest of 15 of today.
  const Reply r =
      call("store_restore", {{"name", earlier(0)}, {"antes", backup_name(std::chrono::system_clock::now())}});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.value.get<std::string>().ends_with("-antes-de-restaurar.json")) << r.value;
  const std::string restored = earlier(0).substr(0, 29) + "-restaurada-";
  EXPECT_TRUE(has(restored));
  EXPECT_FALSE(has(earlier(0)));
  // The backup at close finds the data in the copy restored: no near-identical copy is added.
  const Reply at_close =
      call("store_backup", {{"name", backup_name(std::chrono::system_clock::now())}, {"if_changed", true}});
  EXPECT_EQ(at_close.value, false);
  // Then a day of changes: both marked copies stay, fifteen plain ones of today with them.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(after_change(200 + i).ok);
  EXPECT_TRUE(has(restored));
  EXPECT_TRUE(has(r.value.get<std::string>()));
  EXPECT_EQ(names().size(), 18u);  // and yesterday's newest, which its day keeps
}

TEST_F(Rotation, TwoBackupsInARowNeverHoldTheSameData) {
  commit(1);
  commit(2);
  const Reply a = call("store_backup", {{"name", backup_name(std::chrono::system_clock::now())}});
  const Reply b = call("store_backup", {{"name", backup_name(std::chrono::system_clock::now())}});
  EXPECT_EQ(a.value, b.value);
  // A marked copy of the same data takes the plain one's place.
  const Reply c = call("store_backup", {{"name", backup_name(std::chrono::system_clock::now())}, {"motivo", "borrar"}});
  EXPECT_EQ(names(), std::vector<std::string>{c.value.get<std::string>()});
  // And a delete elsewhere in the folder does not make the host read the newest again to know it.
  put(dir / "notas.json", "{}");
  ASSERT_TRUE(call("backup_delete", {{"name", "notas.json"}}).ok);
  EXPECT_EQ(call("store_backup", {{"name", backup_name(std::chrono::system_clock::now())}, {"if_changed", true}}).value,
            false);
}

TEST_F(Rotation, AStartWithoutADatabaseBesideADamagedOneSetAsideSaysSo) {
  db.reset();
  const fs::path data = t.path() / "ve.kivo.Vorediva";
  fs::remove(data / "datos.sqlite3");
  put(data / "datos.sqlite3.danado-20261201-090000", "roto");
  put(data / "datos.sqlite3.danado-20261202-090000", "roto");
  put(data / "datos.sqlite3.danado-20261202-090000-wal", "");
  auto fresh = store::Database::open(data);
  EXPECT_EQ(fresh.found_aside(), "datos.sqlite3.danado-20261202-090000");
  EXPECT_EQ(json::parse(store::page_data_json(fresh))["apartado"], "datos.sqlite3.danado-20261202-090000");
  // With its database there, a start says nothing of it.
  auto again = store::Database::open(data);
  EXPECT_EQ(again.found_aside(), "");
  EXPECT_EQ(json::parse(store::page_data_json(again))["apartado"], nullptr);
}

}  // namespace
}  // namespace kivo
