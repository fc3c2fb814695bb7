// Files in the backups folder that no release wrote, through every reader of it: the panel's
// summary, the comparison with the newest backup and the restore. Each is refused with a Spanish
// reason or read as far as it is a backup, never a crash (these run under the sanitizers too), and a
// refused restore changes nothing. Also: a restore reads its copy before the copy of before is
// written, and two backups of one second both stay.
#include <gtest/gtest.h>

#include <string>

#include "backup/files.hpp"
#include "backup/of_database.hpp"
#include "backup/parse.hpp"
#include "backup/same_data.hpp"
#include "backup/summary.hpp"
#include "bridge/dispatcher.hpp"
#include "store/database.hpp"
#include "temp_dir.hpp"

namespace kivo {
namespace {
namespace fs = std::filesystem;
using kivo::testing::put;
using kivo::testing::slurp;
using kivo::testing::TempDir;
using nlohmann::json;

class HostileBackups : public ::testing::Test {
 protected:
  TempDir t;
  AppHandle app{"ve.kivo.Vorediva", [this] { return std::optional<fs::path>(t.path()); }};
  store::Database db = store::Database::open(t.path() / "ve.kivo.Vorediva");
  fs::path dir = t.path() / "ve.kivo.Vorediva" / "copias";

  void SetUp() override {
    // Two commits: the first one alone into an empty database is the example data.
    ASSERT_TRUE(db.commit({{"kivoFin_tasa", "92.47", std::nullopt}}).ok());
    ASSERT_TRUE(db.commit({{"kivoFin_movs", R"([{"id":1}])", std::nullopt}}).ok());
    fs::create_directories(dir);
  }
  BackupFolder folder{app};
  Reply call(const char* command, json args) {
    return dispatch(CommandContext{app, &db, std::nullopt, &folder}, command, args);
  }
  std::string stored(const std::string& key) { return db.read_one(key).value().value_or("<none>"); }
};

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }
// A JSON string holding `text`, for the texts of "data" (only brackets, quotes and backslashes here).
std::string as_text(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}
std::string with_data(const std::string& members) {
  return R"({"app":"vorediva","ver":1,"ts":1,"data":{)" + members + "}}";
}

TEST_F(HostileBackups, NoFileCrashesTheSummaryTheComparisonOrTheRestore) {
  std::string empties = "[";
  for (int i = 0; i < 400'000; ++i) empties += i == 0 ? "{}" : ",{}";
  empties += "]";
  struct Case {
    const char* what;
    std::string file;
    const char* refused;   // the restore's reason; nullptr when the restore takes it
    bool summary_fails;    // the panel shows the row without its figures
    std::size_t movs = 0;  // the summary's count when it does not fail
  };
  const std::string deep = std::string(kTooDeep);
  const std::string wrong_movs = "en la copia, los movimientos no son una lista";
  // A list in place of the movements' text is refused as soon as it begins, before its depth counts.
  const std::string not_text = "la copia guarda los movimientos en un formato que no es el de KIVO";
  const Case cases[] = {
      {"movements as a list nested 1,000 deep", with_data(R"("kivoFin_movs":)" + nested(1'000)), not_text.c_str(),
       true},
      {"movements as a list nested 100,000 deep", with_data(R"("kivoFin_movs":)" + nested(100'000)), not_text.c_str(),
       true},
      {"a member nested 1,000,000 deep", with_data(R"("otra":)" + nested(1'000'000)), deep.c_str(), true},
      {"the whole file nested 100,000 deep", nested(100'000), kInvalidBackup.data(), true},
      {"movements' text nested 100,000 deep", with_data(R"("kivoFin_movs":)" + as_text(nested(100'000))), deep.c_str(),
       true},
      {"an unknown entry's text nested 1,000 deep", with_data(R"("kivoFin_x":)" + as_text(nested(1'000))), deep.c_str(),
       false},
      {"a file of empty objects", empties, kInvalidBackup.data(), true},
      {"movements: 400,000 empty objects", with_data(R"("kivoFin_movs":)" + as_text(empties)), nullptr, false, 400'000},
      {"movements as an object", with_data(R"("kivoFin_movs":"{}")"), wrong_movs.c_str(), false},
      {"movements as a list instead of its text", with_data(R"("kivoFin_movs":[{"id":2}])"),
       "la copia guarda los movimientos en un formato que no es el de KIVO", false},
      {"balances as a list", with_data(R"("kivoFin_saldos":"[1]")"),
       "en la copia, los saldos no son un objeto con las cuentas", false},
      {"balances as an object instead of its text", with_data(R"("kivoFin_saldos":{"pm":1})"),
       "la copia guarda los saldos en un formato que no es el de KIVO", false},
      {"the rate as a text", with_data(R"("kivoFin_tasa":"\"36,5\"")"), "en la copia, la tasa no es un número", false},
      {"the rate null", with_data(R"("kivoFin_tasa":null)"), "en la copia, la tasa no es un número", false},
      {"the theme as a number", with_data(R"("kivoFin_theme":"1")"), "en la copia, el tema no es un texto", false},
      {"goals not JSON", with_data(R"("kivoFin_metas":"[{")"),
       "la copia guarda las metas en un formato que no es el de KIVO", false},
      {"IOUs as an object", with_data(R"("kivoFin_vales":"{\"a\":1}")"), "en la copia, los vales no son una lista",
       false},
      {"envelopes as a number", with_data(R"("kivoFin_sobres":7)"), "en la copia, los sobres no son una lista", false},
      {"the rate history as an object", with_data(R"("kivoFin_tasas":"{\"2026-12-16\":36}")"),
       "en la copia, el historial de tasas no es una lista", false},
      {"an import's columns as a list", with_data(R"("kivoFin_columnasCsv":"[\"fecha\"]")"),
       "en la copia, las columnas del CSV no son un objeto", false},
      {"text that tries to leave the page's data script",
       with_data(R"("kivoFin_movs":"1]},x:(document.title=\"inyectado\"),y:{z:[1")"),
       "la copia guarda los movimientos en un formato que no es el de KIVO", false},
      {"not JSON at all", "{cut", kInvalidBackup.data(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string name = "kivo-finanzas-20990101-000000.json";  // the newest backup
    put(dir / name, c.file);

    auto summary = backup_summary(app, name);
    EXPECT_EQ(!summary.ok(), c.summary_fails) << (summary.ok() ? summary.value().dump() : summary.error());
    if (summary.ok()) {
      EXPECT_EQ(summary.value()["movimientos"], c.movs);
    }

    // The comparison cannot take such a file for the data: a backup of the database is written.
    const Reply compared = call("store_backup", {{"name", "kivo-finanzas-20990101-000001.json"}, {"if_changed", true}});
    ASSERT_TRUE(compared.ok) << compared.error;
    EXPECT_EQ(compared.value, "kivo-finanzas-20990101-000001.json");

    const Reply restored = call("store_restore", {{"name", name}, {"antes", "kivo-finanzas-20990101-000002.json"}});
    if (c.refused == nullptr) {
      EXPECT_TRUE(restored.ok) << restored.error;
      ASSERT_TRUE(db.commit({{"kivoFin_movs", R"([{"id":1}])", std::nullopt}}).ok());
    } else {
      EXPECT_FALSE(restored.ok);
      EXPECT_EQ(restored.error, c.refused);
      // Refused before anything was written: no copy of before, the data as it was.
      EXPECT_FALSE(fs::exists(dir / "kivo-finanzas-20990101-000002.json"));
    }
    EXPECT_EQ(stored("kivoFin_tasa"), "92.47");
    EXPECT_EQ(stored("kivoFin_movs"), R"([{"id":1}])");
  }
}

// Backups written by every earlier release restore as they always did.
TEST_F(HostileBackups, EarlierShapesStillRestore) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::pair<std::string, std::string>> expected;  // key → stored text after the restore
  };
  const Case cases[] = {
      {"every slice as the page writes it",
       with_data(R"("kivoFin_theme":"\"light\"","kivoFin_tasa":"36.5","kivoFin_saldos":"{\"pm\":1}",)"
                 R"("kivoFin_movs":"[]","kivoFin_sobres":"[]","kivoFin_metas":"[]","kivoFin_vales":"[]")"),
       {{"kivoFin_theme", "\"light\""}, {"kivoFin_tasa", "36.5"}, {"kivoFin_movs", "[]"}}},
      {"a rate as a plain number, other apps' entries beside",
       with_data(R"("kivoFin_tasa":40,"otra_app":[1],"kivoFin_":"1")"),
       {{"kivoFin_tasa", "40"}, {"kivoFin_movs", R"([{"id":1}])"}}},
      {"an unknown entry of ours, and one that is not JSON (left out)",
       with_data(R"("kivoFin_nuevo":"{\"a\":[1]}","kivoFin_roto":"{x","kivoFin_lista":[1])"),
       {{"kivoFin_nuevo", R"({"a":[1]})"}, {"kivoFin_roto", "<none>"}, {"kivoFin_lista", "<none>"}}},
      {"an empty text (read as missing)",
       with_data(R"("kivoFin_movs":"","kivoFin_tasa":"41")"),
       {{"kivoFin_movs", R"([{"id":1}])"}, {"kivoFin_tasa", "41"}}},
      {"no data at all: nothing changes", R"({"app":"vorediva"})", {{"kivoFin_tasa", "92.47"}}},
      {"records holding what looks like markup",
       with_data(R"("kivoFin_movs":"[{\"nota\":\"</script><script>x()</script>\"}]")"),
       {{"kivoFin_movs", R"([{"nota":"</script><script>x()</script>"}])"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Two commits: the first one alone into an empty database is the example data.
    ASSERT_TRUE(db.commit({{"kivoFin_tasa", "92.47", std::nullopt}}).ok());
    ASSERT_TRUE(db.commit({{"kivoFin_movs", R"([{"id":1}])", std::nullopt}}).ok());
    put(dir / "vieja.json", c.file);
    const Reply r = call("store_restore", {{"name", "vieja.json"}});
    ASSERT_TRUE(r.ok) << r.error;
    for (const auto& [key, text] : c.expected) EXPECT_EQ(stored(key), text) << key;
  }
}

TEST_F(HostileBackups, ARestoreReadsItsCopyBeforeTheCopyOfBeforeIsWritten) {
  // The copy of before is asked for under the very name being restored: it must neither replace it
  // nor be what is restored.
  const std::string name = "kivo-finanzas-20250105-093007.json";
  const std::string chosen = with_data(R"("kivoFin_tasa":"40")");
  put(dir / name, chosen);
  const Reply r = call("store_restore", {{"name", name}, {"antes", name}});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value, "kivo-finanzas-20250105-093007-antes-de-restaurar.json");
  EXPECT_EQ(stored("kivoFin_tasa"), "40");
  // The copy restored is kept whole, marked as restored.
  ASSERT_EQ(backup_list(app).value().size(), 2u);
  const std::string restored = backup_list(app).value()[1];
  EXPECT_TRUE(restored.starts_with("kivo-finanzas-20250105-093007-restaurada-")) << restored;
  EXPECT_EQ(slurp(dir / restored), chosen);
  EXPECT_NE(slurp(dir / r.value.get<std::string>()).find(R"("kivoFin_tasa":"92.47")"), std::string::npos);
}

TEST_F(HostileBackups, TwoBackupsOfOneSecondBothStay) {
  const struct {
    const char* asked;
    const char* second;
  } cases[] = {
      {"kivo-finanzas-20250105-093007.json", "kivo-finanzas-20250105-093008.json"},
      {"kivo-finanzas-20251231-235959.json", "kivo-finanzas-20260101-000000.json"},
  };
  for (const auto& c : cases) {
    auto first = backup_write(app, c.asked, "uno");
    auto second = backup_write(app, c.asked, "dos");
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_EQ(first.value(), c.asked);
    EXPECT_EQ(second.value(), c.second);
    EXPECT_EQ(slurp(dir / c.asked), "uno");
    EXPECT_EQ(slurp(dir / c.second), "dos");
  }
  // The database's backups likewise; but two in a row never hold the same data: the second is the first.
  const Reply a = call("store_backup", {{"name", "kivo-finanzas-20250106-100000.json"}});
  ASSERT_TRUE(db.commit({{"kivoFin_tasa", "93", std::nullopt}}).ok());
  const Reply b = call("store_backup", {{"name", "kivo-finanzas-20250106-100000.json"}});
  const Reply c = call("store_backup", {{"name", "kivo-finanzas-20250106-100000.json"}});
  EXPECT_EQ(a.value, "kivo-finanzas-20250106-100000.json");
  EXPECT_EQ(b.value, "kivo-finanzas-20250106-100001.json");
  EXPECT_EQ(c.value, "kivo-finanzas-20250106-100001.json");
  // Any other name is a plain file, replaced as before.
  ASSERT_TRUE(backup_write(app, "otra.json", "uno").ok());
  EXPECT_EQ(backup_write(app, "otra.json", "dos").value(), "otra.json");
  EXPECT_EQ(slurp(dir / "otra.json"), "dos");
}

}  // namespace
}  // namespace kivo
