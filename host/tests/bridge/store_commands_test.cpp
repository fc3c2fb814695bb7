// The database's commands through the dispatcher, on a real database and backups folder.
#include <gtest/gtest.h>

#include "backup/format.hpp"
#include "backup/of_database.hpp"
#include "backup/same_data.hpp"
#include "bridge/dispatcher.hpp"
#include "store/database.hpp"
#include "store/page_data.hpp"
#include "temp_dir.hpp"

namespace kivo {
namespace {
namespace fs = std::filesystem;
using kivo::testing::put;
using kivo::testing::slurp;
using kivo::testing::TempDir;
using nlohmann::json;

// Every test gets its own folder, with a real database and a backups folder object inside it. The
// order of the fields matters: app finds its folder through t, db is opened below t's path, and
// folder is built from app, so each field may use only those above it. They are destroyed in
// reverse, so the database goes before the temporary folder does.
class StoreCommands : public ::testing::Test {
 protected:
  TempDir t;
  AppHandle app{"ve.kivo.Vorediva", [this] { return std::optional<fs::path>(t.path()); }};
  store::Database db = store::Database::open(t.path() / "ve.kivo.Vorediva");
  BackupFolder folder{app};
  // Hands an already parsed command straight to dispatch, without the page address and message
  // text that Dispatcher::handle takes. Each call builds a new context, but it points to the same
  // db and folder, so what the folder object remembers of one call is there for the next.
  Reply call(const char* command, json args) {
    return dispatch(CommandContext{app, &db, std::nullopt, &folder}, command, args);
  }
  std::string stored(const std::string& key) { return db.read_one(key).value().value_or("<none>"); }
};

TEST_F(StoreCommands, CommitCarriesWholeTextsAndSplicesInOneTransaction) {
  // The braces nest as a list holding one change, and that change is an object with a key and a
  // text. The list written here is what the splice in the next call works on.
  ASSERT_TRUE(call("store_commit", {{"changes", {{{"key", "kivoFin_movs"}, {"text", "[{\"id\":1}]"}}}}}).ok);
  const Reply r =
      call("store_commit",
           {{"changes",
             {{{"key", "kivoFin_saldos"}, {"text", "{\"pm\":5}"}},
              {{"key", "kivoFin_movs"}, {"splice", {{"start", 0}, {"remove", 0}, {"insert", {"{\"id\":2}"}}}}}}}});
  ASSERT_TRUE(r.ok) << r.error;
  // The splice counts in list elements, not characters: start 0 and remove 0 with one element to
  // insert put {"id":2} before the {"id":1} already there.
  EXPECT_EQ(stored("kivoFin_movs"), R"([{"id":2},{"id":1}])");
  EXPECT_EQ(stored("kivoFin_saldos"), R"({"pm":5})");

  struct Bad {
    json args;
    std::string error;
  };
  // Each row breaks a single rule, so its error text can come from that rule alone. The last row
  // passes an empty but valid list, which leaves the import flag as the only thing wrong with it.
  const Bad bad[] = {
      {json::object(), "store_commit: falta el argumento \"changes\""},
      {{{"changes", "x"}}, "store_commit: el argumento \"changes\" no es una lista"},
      {{{"changes", {{{"key", "kivoFin_a"}}}}}, "store_commit: cambio inválido"},
      {{{"changes", {{{"key", "kivoFin_a"}, {"splice", {{"start", -1}, {"remove", 0}, {"insert", json::array()}}}}}}},
       "store_commit: cambio inválido"},
      {{{"changes", {{{"key", "otra"}, {"text", "1"}}}}}, "clave inválida: otra"},
      {{{"changes", json::array()}, {"import", "yes"}}, "store_commit: el argumento \"import\" no es un sí o no"},
  };
  for (const auto& b : bad) {
    const Reply r2 = call("store_commit", b.args);
    EXPECT_FALSE(r2.ok) << b.args.dump();
    EXPECT_EQ(r2.error, b.error) << b.args.dump();
  }
  EXPECT_EQ(stored("kivoFin_movs"), R"([{"id":2},{"id":1}])");
}

TEST_F(StoreCommands, ImportGoesOnlyIntoAnEmptyDatabaseAndLeavesABackupOfIt) {
  const json changes = {{{"key", "kivoFin_tasa"}, {"text", "36.5"}},
                        {{"key", "kivoFin_movs"}, {"text", "[{\"d\":\"pan\"}]"}}};
  // With the import flag the reply carries the name of the backup file made of the imported data,
  // which is then used to find that file in the folder.
  const Reply r = call("store_commit", {{"changes", changes}, {"import", true}});
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_TRUE(r.value.is_string());
  const json file = json::parse(slurp(t.path() / "ve.kivo.Vorediva" / "copias" / r.value.get<std::string>()));
  EXPECT_EQ(file["app"], "vorediva");
  EXPECT_EQ(file["ver"], 1);
  // The values in the file are the slices' JSON texts held as strings, so 36.5 is expected as
  // "36.5" and not as a number.
  EXPECT_EQ(file["data"], json({{"kivoFin_tasa", "36.5"}, {"kivoFin_movs", "[{\"d\":\"pan\"}]"}}));
  // The changes are the same as before, but the database now holds the first import, and that
  // alone is enough for a refusal.
  const Reply again = call("store_commit", {{"changes", changes}, {"import", true}});
  EXPECT_FALSE(again.ok);
}

TEST_F(StoreCommands, RestoreFromAFileOrATextAndNothingOnAFailure) {
  ASSERT_TRUE(db.commit({{"kivoFin_tasa", "92.47", std::nullopt}, {"kivoFin_theme", "\"dark\"", std::nullopt}}).ok());
  fs::create_directories(t.path() / "ve.kivo.Vorediva" / "copias");
  put(t.path() / "ve.kivo.Vorediva" / "copias" / "kivo-finanzas-20250105-093007.json",
      R"({"app":"vorediva","ver":1,"ts":1,"data":{"kivoFin_tasa":"40","x_other":"1"}})");
  // The file also holds x_other, a key outside the app's own. It is dropped without failing the
  // restore, so the keys beside it still arrive.
  ASSERT_TRUE(call("store_restore", {{"name", "kivo-finanzas-20250105-093007.json"}}).ok);
  EXPECT_EQ(stored("kivoFin_tasa"), "40");
  EXPECT_EQ(stored("x_other"), "<none>");
  // A text with nothing but "data" is accepted; "app", "ver" and "ts" aren't needed. The theme is
  // JSON inside JSON, so after one decoding the stored text still has its quotes.
  ASSERT_TRUE(call("store_restore", {{"contents", R"({"data":{"kivoFin_theme":"\"light\""}})"}}).ok);
  EXPECT_EQ(stored("kivoFin_theme"), "\"light\"");

  // The household's own accounts and categories and its schedules, absent from a backup of an earlier
  // release, come back as that release had them: none; a backup that holds them restores them as they are.
  ASSERT_TRUE(db.commit({{"kivoFin_cuentas", R"([{"key":"c1"}])", std::nullopt},
                         {"kivoFin_categorias", R"([{"key":"k1"}])", std::nullopt},
                         {"kivoFin_programados", R"([{"id":1}])", std::nullopt}})
                  .ok());
  ASSERT_TRUE(call("store_restore", {{"contents", R"({"data":{"kivoFin_tasa":"41"}})"}}).ok);
  EXPECT_EQ(stored("kivoFin_cuentas"), "[]");
  EXPECT_EQ(stored("kivoFin_categorias"), "[]");
  EXPECT_EQ(stored("kivoFin_programados"), "[]");
  ASSERT_TRUE(call("store_restore", {{"contents", R"({"data":{"kivoFin_cuentas":"[{\"key\":\"c2\"}]"}})"}}).ok);
  EXPECT_EQ(stored("kivoFin_cuentas"), R"([{"key":"c2"}])");
  EXPECT_EQ(stored("kivoFin_categorias"), "[]");
  // The last backup has no rate, and the 41 from the restore before it is still there. A key
  // missing from a backup keeps its value, unlike the three lists above, which become "[]".
  EXPECT_EQ(stored("kivoFin_tasa"), "41");

  EXPECT_FALSE(call("store_restore", {{"name", "kivo-finanzas-missing.json"}}).ok);
  // The text breaks off before its two closing braces. It names a rate of 1, so finding 41
  // afterwards shows that nothing of a damaged text was stored.
  EXPECT_FALSE(call("store_restore", {{"contents", "{\"data\":{\"kivoFin_tasa\":\"1\""}}).ok);
  EXPECT_FALSE(call("store_restore", json::object()).ok);
  EXPECT_EQ(stored("kivoFin_tasa"), "41");
}

TEST_F(StoreCommands, BackupAndPageDataComeFromTheDatabase) {
  ASSERT_TRUE(
      db.commit({{"kivoFin_theme", "\"dark\"", std::nullopt}, {"kivoFin_movs", "[{\"a\":\"ñ\"}]", std::nullopt}}).ok());
  ASSERT_TRUE(call("store_backup", {{"name", "kivo-finanzas-20250105-093007.json"}}).ok);
  const std::string file = slurp(t.path() / "ve.kivo.Vorediva" / "copias" / "kivo-finanzas-20250105-093007.json");
  // Byte for byte what the page writes: compact, the data's texts as strings, non-ASCII as it is.
  EXPECT_TRUE(file.starts_with(R"({"app":"vorediva","ver":1,"ts":)")) << file;
  // The theme comes before the movements, as committed and not in alphabetical order. The time
  // between the two checked parts depends on the clock, so it isn't compared.
  EXPECT_TRUE(file.ends_with(R"(,"data":{"kivoFin_theme":"\"dark\"","kivoFin_movs":"[{\"a\":\"ñ\"}]"}})")) << file;

  // For the page the slices are put in as JSON values: "dark" is a plain string here, while the
  // backup file holds it with its quotes escaped. "migrar" is false because the database already
  // has data.
  EXPECT_EQ(
      store::page_data_json(db),
      "{\"problema\":\"\",\"leidos\":true,\"migrar\":false,\"apartado\":null,\"slices\":{\"kivoFin_theme\":\"dark\","
      "\"kivoFin_movs\":[{\"a\":\"ñ\"}]}}");
}

// A backup "only when changed" compares with the newest stamped file in the folder, however it was
// written (member order, numbers as numbers), and never with a foreign name.
TEST_F(StoreCommands, BackupIfChangedComparesWithTheNewestBackup) {
  // Two commits: the first one alone into an empty database is the example data.
  ASSERT_TRUE(db.commit({{"kivoFin_tasa", "36.5", std::nullopt}}).ok());
  ASSERT_TRUE(db.commit({{"kivoFin_movs", "[{\"id\":1}]", std::nullopt}}).ok());
  // No own accounts, as an earlier release's backups hold none: the same data as theirs.
  ASSERT_TRUE(db.commit({{"kivoFin_cuentas", "[]", std::nullopt}}).ok());
  const fs::path dir = t.path() / "ve.kivo.Vorediva" / "copias";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // name → text, put before the call
    bool written;
  };
  const std::string same =
      R"({"app":"vorediva","ver":1,"ts":1,"data":{"kivoFin_tasa":"36.5","kivoFin_movs":"[{\"id\":1}]"}})";
  // Differs from the text above in member order, in "ts", in the rate being the number 36.5, and
  // in a foreign key. None of these counts as a change of data.
  const std::string same_reordered =
      R"({"data":{"kivoFin_movs":"[{\"id\":1}]","kivoFin_tasa":36.5,"otra_app":"x"},"ts":2,"app":"vorediva","ver":1})";
  const std::string other =
      R"({"app":"vorediva","ver":1,"ts":1,"data":{"kivoFin_tasa":"40","kivoFin_movs":"[{\"id\":1}]"}})";
  // Which file is newest follows from the stamp in its name. In the fourth row the file of
  // 20250102 has a rate of 40, so a backup is written although the one of 20250101 matches. The
  // foreign name is stamped 2099 and would win if it counted.
  const Case cases[] = {
      {"no backup yet", {}, true},
      {"the newest holds the data", {{"kivo-finanzas-20250101-000000.json", same}}, false},
      {"the newest holds it in another order, a number as a number",
       {{"kivo-finanzas-20250101-000000.json", same_reordered}},
       false},
      {"an older one holds it, the newest does not",
       {{"kivo-finanzas-20250101-000000.json", same}, {"kivo-finanzas-20250102-000000.json", other}},
       true},
      {"the newest is damaged", {{"kivo-finanzas-20250101-000000.json", same.substr(0, 20)}}, true},
      {"only a foreign name holds it", {{"kivo-finanzas-20990101-000000 (1).json", same}}, true},
      {"the newest holds it with no own categories either",
       {{"kivo-finanzas-20250101-000000.json",
         R"({"data":{"kivoFin_tasa":"36.5","kivoFin_movs":"[{\"id\":1}]","kivoFin_categorias":"[]"}})"}},
       false},
      {"the newest holds an own account",
       {{"kivo-finanzas-20250101-000000.json",
         R"({"data":{"kivoFin_tasa":"36.5","kivoFin_movs":"[{\"id\":1}]","kivoFin_cuentas":"[{}]"}})"}},
       true},
  };
  for (const auto& c : cases) {
    // Removes what earlier rows left, since a backup written by one of them would be the newest
    // for the next. The folder object lives on through all rows, so the damaged file, coming after
    // a row that wrote, also shows that a remembered backup doesn't count once its file is gone.
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, text] : c.files) put(dir / name, text);
    const Reply r = call("store_backup", {{"name", "kivo-finanzas-20250103-000000.json"}, {"if_changed", true}});
    ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
    // The reply is the file's name when one was written and false when the data hadn't changed;
    // false is a normal answer, so r.ok holds in both cases.
    EXPECT_EQ(r.value, c.written ? json("kivo-finanzas-20250103-000000.json") : json(false)) << c.what;
    EXPECT_EQ(fs::exists(dir / "kivo-finanzas-20250103-000000.json"), c.written) << c.what;
  }
  // What this run wrote is remembered: asked again, nothing new, and the file is not read back.
  fs::remove_all(dir);
  // The folder itself was just removed and isn't made again here, so the backup has to create it.
  ASSERT_EQ(call("store_backup", {{"name", "kivo-finanzas-20250104-000000.json"}, {"if_changed", true}}).value,
            "kivo-finanzas-20250104-000000.json");
  EXPECT_EQ(call("store_backup", {{"name", "kivo-finanzas-20250104-000001.json"}, {"if_changed", true}}).value, false);
  // Changing the rate from 36.5 to 41 makes the data differ from the remembered backup, so the
  // next call must write again.
  ASSERT_TRUE(db.commit({{"kivoFin_tasa", "41", std::nullopt}}).ok());
  EXPECT_EQ(call("store_backup", {{"name", "kivo-finanzas-20250104-000002.json"}, {"if_changed", true}}).value,
            "kivo-finanzas-20250104-000002.json");
}

// The backup file is written without a JSON library; every text must come out as JSON.stringify
// (and the library) would write it, or an older reader would see other data.
TEST(StoreBackupFile, TextsAreEscapedAsTheLibraryDoes) {
  // The text with a zero byte is given its length, 5, because a plain literal would end at the
  // zero. Of the control characters, 0x01 and 0x1f need an escape while 0x7f stays as it is, and
  // the slash in "</script>" isn't escaped either.
  const std::string texts[] = {
      "plain",
      "\"quoted\" and \\back\\",
      "line\nbreak\ttab\rret\bbs\fff",
      std::string("nul\0x", 5),
      "\x01\x1f\x7f",
      "Panadería 🧀 ＋ − ₿",
      "",
      "</script>",
  };
  for (const auto& text : texts) {
    TempDir t;
    auto db = store::Database::open(t.path());
    // The slice is itself JSON text, so the file escapes it a second time: plain is stored as
    // "plain" and appears in the file as "\"plain\"".
    ASSERT_TRUE(db.commit({{"kivoFin_x", nlohmann::json(text).dump(), std::nullopt}}).ok());
    const auto when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1736083807000));
    const auto all = db.read_all();
    ASSERT_TRUE(all.ok());
    const std::string written = backup_text(all.value(), when);
    // An ordered_json keeps the members as listed. The usual json type sorts them by key, which
    // would put "data" before "ts" and "ver" and make the byte comparison fail.
    const nlohmann::ordered_json expected = {
        {"app", "vorediva"}, {"ver", 1}, {"ts", 1736083807000}, {"data", {{"kivoFin_x", nlohmann::json(text).dump()}}}};
    EXPECT_EQ(written, expected.dump()) << text;
  }
}

// The backup written from the database as it is read, a block at a time, is the text of its slices
// read whole, byte for byte, and holds the same data for the next "only if changed".
TEST_F(StoreCommands, ABackupOfTheDatabaseIsTheTextOfItsSlices) {
  std::string movs = "[";
  for (int i = 0; i < 9000; ++i) {
    if (i > 0) movs += ',';
    // In the raw literal \" and \n stay two characters each, as JSON escapes that the backup has
    // to escape again. With those and the multi-byte characters in every row, the edge of a block
    // may fall inside one.
    movs += R"({"id":)" + std::to_string(i) + R"(,"desc":"Panadería \"La Tía\" 😀\n","monto":)" +
            std::to_string(i % 97) + "}";
  }
  movs += "]";
  // Smaller slices follow the long one, among them a text with control characters and an empty
  // list, so what comes after a slice of several blocks is compared too.
  ASSERT_TRUE(db.commit({{"kivoFin_movs", movs, std::nullopt},
                         {"kivoFin_tasa", "41.5", std::nullopt},
                         {"kivoFin_nota", json("tab\there \x01 \\ ＋ −").dump(), std::nullopt},
                         {"kivoFin_vacia", "[]", std::nullopt}})
                  .ok());
  const Reply r = call("store_backup", {{"name", "kivo-finanzas-20250104-000000.json"}});
  ASSERT_TRUE(r.ok) << r.error;
  const std::string file = slurp(t.path() / "ve.kivo.Vorediva" / "copias" / r.value.get<std::string>());
  ASSERT_GT(file.size(), 600000U);  // more than two of the blocks it is written in
  // The host stamps the file with its own time, so that time is read back and given to
  // backup_text; otherwise the two texts would differ in "ts" alone.
  const auto ts = json::parse(file)["ts"].get<std::int64_t>();
  const auto all = db.read_all();
  ASSERT_TRUE(all.ok());
  EXPECT_EQ(file, backup_text(all.value(), std::chrono::system_clock::time_point(std::chrono::milliseconds(ts))));
  // One fingerprint starts from the file's text and the other from the slices in the database.
  // They must agree for equal data, or an unchanged database would look changed.
  EXPECT_EQ(file_fingerprint(file), data_fingerprint(all.value()));
  EXPECT_EQ(call("store_backup", {{"name", "kivo-finanzas-20250104-000001.json"}, {"if_changed", true}}).value, false);
  EXPECT_FALSE(fs::exists(t.path() / "ve.kivo.Vorediva" / "copias" / "kivo-finanzas-20250104-000001.json"));
}

// A text's hash is the same however it is cut into pieces, and tells texts apart that differ in one
// byte or only in their length.
TEST(TextHashes, PiecesHashAsTheWholeText) {
  std::string text;
  for (int i = 0; i < 90; ++i) text += static_cast<char>('a' + i % 26);
  TextHash whole;
  whole.add(text);
  // Cuts the 90 characters into three pieces, at i and at j. With i = 7 and j = 12 they are 7, 5
  // and 78 long; i = j = 0 leaves the first two empty and j = 90 the last, so empty pieces are
  // covered as well.
  for (std::size_t i = 0; i <= text.size(); i += 7) {
    for (std::size_t j = i; j <= text.size(); j += 5) {
      TextHash cut;
      cut.add(std::string_view(text).substr(0, i));
      cut.add(std::string_view(text).substr(i, j - i));
      cut.add(std::string_view(text).substr(j));
      EXPECT_EQ(cut.value(), whole.value()) << i << " " << j;
    }
  }
  const auto hash = [](std::string_view s) {
    TextHash h;
    h.add(s);
    return h.value();
  };
  for (std::size_t at = 0; at < text.size(); ++at) {
    // The text has only lowercase letters, so '!' is a real change at every position.
    std::string other = text;
    other[at] = '!';
    EXPECT_NE(hash(other), whole.value()) << at;
  }
  // The two differ only in a zero byte at the end. A hash that filled up with zeros and left out
  // the length could not tell them apart, and the same goes for the empty text and 32 zeros below.
  EXPECT_NE(hash(std::string("a")), hash(std::string("a\0", 2)));
  EXPECT_NE(hash(""), hash(std::string(32, '\0')));
}

TEST(StorePageData, AnEmptyDatabaseAsksToMoveTheOldStorageAndAProblemIsSaid) {
  TempDir t;
  store::Database fresh = store::Database::open(t.path());
  EXPECT_EQ(store::page_data_json(fresh),
            "{\"problema\":\"\",\"leidos\":true,\"migrar\":true,\"apartado\":null,\"slices\":{}}");
  put(t.path() / "bad" / "x", "");
  fs::create_directories(t.path() / "bad");
  // Puts 4096 bytes that are no SQLite database under the name the host opens, so open meets a
  // damaged file rather than a missing one.
  put(t.path() / "bad" / store::kFileName, std::string(4096, 'z'));
  store::Database bad = store::Database::open(t.path() / "bad");
  const std::string script = store::page_data_json(bad);
  EXPECT_NE(script.find("dañado"), std::string::npos) << script;
  // A damaged database must not pass for an empty one: "migrar" stays false, where the fresh
  // database above has it true, and "leidos" says that the slices could not be read.
  EXPECT_NE(script.find("\"leidos\":false,\"migrar\":false"), std::string::npos) << script;
}

}  // namespace
}  // namespace kivo
