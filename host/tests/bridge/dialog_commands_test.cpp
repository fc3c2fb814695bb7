/*
 * Plays the page's side of the commands that need a file chooser, sending JSON messages to a
 * Dispatcher and comparing the JSON text it answers. A dialog command passes two gates:
 * before_dialog turns the message into a request to show or a ready refusal, then handle runs it
 * with what the dialog returned. Exports need a further step, because the choice answers a token
 * that a later write or series of parts must present to the same Dispatcher. No dialog is opened:
 * the tests supply the chosen path, or an empty one for a cancelled dialog. Files go to a
 * temporary folder, whose contents are checked afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backup/files.hpp"
#include "bridge/dialog_commands.hpp"
#include "bridge/dispatcher.hpp"
#include "platform.hpp"
#include "temp_dir.hpp"

namespace kivo {
namespace {
namespace fs = std::filesystem;

// An address of the origin the dispatcher accepts, so a refusal in these tests comes from the
// message, the thread or the token unless another address is passed.
constexpr std::string_view kPage = "kivo://app/index.html";

// The dialog commands open their dialog; what it shows comes from the call, checked first. The
// commands that write take no dialog: their file was chosen before.
TEST(DialogCommands, OnlyTheDialogCommandsAreTaken) {
  testing::TempDir home;
  // The lambda holds home by reference, so home has to be declared first and outlive the
  // dispatcher.
  const Dispatcher dispatcher{AppHandle{"ve.kivo.Vorediva", [&] { return std::optional(home.path()); }}};
  const auto save_message = R"({"command":"backup_export_choose","args":{"name":"kivo finanzas.json"}})";
  ASSERT_NE(command_of(save_message), nullptr);
  EXPECT_EQ(command_of(save_message)->dialog, Dialog::save_file);
  // before_dialog answers one of two things: a DialogRequest to show, or a string that is already
  // the JSON error for the page. Each check therefore asks which alternative it holds before
  // reading it.
  const auto save = dispatcher.before_dialog(kPage, save_message);
  ASSERT_TRUE(std::holds_alternative<DialogRequest>(save));
  EXPECT_EQ(std::get<DialogRequest>(save).dialog, Dialog::save_file);
  EXPECT_EQ(std::get<DialogRequest>(save).suggested_name, "kivofinanzas.json");  // the name check's form
  const auto open_message = R"({"command":"backup_import"})";
  EXPECT_EQ(command_of(open_message)->dialog, Dialog::open_file);
  const auto open = dispatcher.before_dialog(kPage, open_message);
  ASSERT_TRUE(std::holds_alternative<DialogRequest>(open));
  EXPECT_EQ(std::get<DialogRequest>(open).dialog, Dialog::open_file);
  // A name with nothing usable in it, such as "..", is not an error: the dialog is still shown and
  // proposes kExportName. Only a missing name or one that is not text is refused, as the table
  // below shows.
  EXPECT_EQ(std::get<DialogRequest>(
                dispatcher.before_dialog(kPage, R"({"command":"backup_export_choose","args":{"name":".."}})"))
                .suggested_name,
            kExportName);
  // No dialog for these: refused at once, with the usual texts.
  const std::pair<const char*, const char*> refused[] = {
      {R"({"command":"backup_read","args":{"name":"a.json"}})", R"({"error":"llamada inválida: backup_read"})"},
      {R"({"command":"backup_export","args":{"token":"x","contents":"{}"}})",
       R"({"error":"llamada inválida: backup_export"})"},
      {R"({"command":"text_export","args":{"token":"x","contents":"a"}})",
       R"({"error":"llamada inválida: text_export"})"},
      {R"({"command":"backup_export_choose","args":{}})",
       R"({"error":"backup_export_choose: falta el argumento \"name\""})"},
      {R"({"command":"backup_export_choose","args":{"name":5}})",
       R"({"error":"backup_export_choose: el argumento \"name\" no es un texto"})"},
      {"not json", R"({"error":"llamada inválida: falta el nombre del comando"})"},
      {"[]", R"({"error":"llamada inválida: falta el nombre del comando"})"},
  };
  // The first three are commands with no dialog, so asking for one is an invalid call. The next
  // two have a dialog but a bad argument, and get the argument's own error. The last two yield no
  // command name at all.
  for (const auto& [message, answer] : refused) {
    const auto got = dispatcher.before_dialog(kPage, message);
    ASSERT_TRUE(std::holds_alternative<std::string>(got)) << message;
    EXPECT_EQ(std::get<std::string>(got), answer) << message;
  }
  // The very message that got a dialog above is refused here, so the address alone decides.
  EXPECT_EQ(std::get<std::string>(dispatcher.before_dialog("https://example.com/", save_message)),
            R"({"error":"origen no permitido"})");
  // Two results mean that no dialog is due: no row found for the text, or a row whose dialog is
  // none. The null test must come first, since the second half dereferences the row.
  for (const char* other : {R"({"command":"backup_read","args":{"name":"a.json"}})",
                            R"({"command":"backup_export","args":{"token":"x","contents":"{}"}})", "not json", "[]"}) {
    EXPECT_TRUE(command_of(other) == nullptr || command_of(other)->dialog == Dialog::none) << other;
  }
}

// The page's two steps as the shell runs them: the choice on the main thread after its dialog, the
// contents on the worker with the token it answered.
struct TwoSteps {
  // Declared before the dispatcher, whose callback reads it through this: members are built in
  // this order and destroyed in reverse. Tokens live in the dispatcher, so a test must choose and
  // write through the same TwoSteps.
  testing::TempDir home;
  Dispatcher dispatcher{AppHandle{"ve.kivo.Vorediva", [this] { return std::optional(home.path()); }}};

  // The choice's answer: {"ok": token} or {"ok": null}.
  nlohmann::json choose(const std::string& command, std::optional<fs::path> chosen, const char* name = "a") {
    // The message is glued together without escaping, so command and name must not contain quotes
    // or backslashes.
    const std::string message = R"({"command":")" + command + R"(","args":{"name":")" + name + R"("}})";
    // The last argument has two levels. Passing it at all says the dialog was shown; an empty path
    // inside it says the person cancelled, which answers null. Leaving it out is a different case,
    // refused as an invalid call.
    return nlohmann::json::parse(dispatcher.handle(kPage, message, Thread::main, std::optional(std::move(chosen))));
  }
  // Gives an empty string when the choice was cancelled or refused. The contains test has to come
  // first: reading a missing key of a const json with [] is undefined.
  std::string token_for(const std::string& command, const fs::path& chosen) {
    const auto answer = choose(command, chosen);
    return answer.contains("ok") && answer["ok"].is_string() ? answer["ok"].get<std::string>() : std::string();
  }
  std::string write(const std::string& command, const std::string& token, const std::string& contents) {
    // Built as a json value and dumped, so quotes, line breaks and a byte order mark in the
    // contents are escaped properly, which the plain concatenation in choose would not do.
    const nlohmann::json message = {{"command", command}, {"args", {{"token", token}, {"contents", contents}}}};
    return dispatcher.handle(kPage, message.dump(), Thread::worker);
  }
};

// One answer covers a token already spent, one never issued and one issued for the other kind, so
// the page cannot tell these apart.
const std::string kGone = std::string(R"({"error":")") + std::string(kChoiceGone) + "\"}";

TEST(DialogCommands, ABackupIsChosenThenWrittenOnce) {
  TwoSteps t;
  const fs::path chosen = t.home.path() / "mi copia.json";
  EXPECT_EQ(t.choose("backup_export_choose", std::nullopt), nlohmann::json::parse(R"({"ok":null})"));
  EXPECT_FALSE(fs::exists(chosen));  // a choice writes nothing
  const std::string token = t.token_for("backup_export_choose", chosen);
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(token.find("mi copia"), std::string::npos);  // the token tells nothing of the path
  // The calls run while this table is being built, and a braced list is evaluated from first to
  // last. That order matters: the first row spends the token, which is why the second is refused.
  // The loop below only compares answers already obtained.
  const std::pair<std::string, std::string> cases[] = {
      {t.write("backup_export", token, R"({"app":"vorediva"})"), R"({"ok":null})"},
      {t.write("backup_export", token, "otra"), kGone},  // used once
      {t.write("backup_export", "0123456789abcdef0123456789abcdef", "x"), kGone},
      {t.dispatcher.handle(kPage, R"({"command":"backup_export","args":{"contents":"x"}})"),
       R"({"error":"backup_export: falta el argumento \"token\""})"},
      // The choice only after its dialog, on the main thread; the write only on the worker, without one.
      {t.dispatcher.handle(kPage, R"({"command":"backup_export_choose","args":{"name":"a.json"}})", Thread::main),
       R"({"error":"llamada inválida: backup_export_choose"})"},
      {t.dispatcher.handle(kPage, R"({"command":"backup_export_choose","args":{"name":"a.json"}})", Thread::worker,
                           std::optional(std::optional(chosen))),
       R"({"error":"llamada inválida: backup_export_choose"})"},
      {t.dispatcher.handle(kPage, R"({"command":"backup_export","args":{"token":"x","contents":"x"}})", Thread::main),
       R"({"error":"llamada inválida: backup_export"})"},
  };
  for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
  // Still the first contents: the refused second write, "otra", did not touch the file.
  EXPECT_EQ(testing::slurp(chosen), R"({"app":"vorediva"})");
  // The folder is not looked at when the token is issued, only when the file is written, so a
  // missing one shows up as the write's error, carrying the system's text for ENOENT.
  const nlohmann::json missing_folder = {{"error", testing::os_text(ENOENT, testing::kPathNotFound)}};
  EXPECT_EQ(
      t.write("backup_export", t.token_for("backup_export_choose", t.home.path() / "no" / "such" / "f.json"), "x"),
      missing_folder.dump());
}

// Without the dispatcher's registry (a bare dispatch) no token is issued nor accepted.
TEST(DialogCommands, NoRegistryNoFile) {
  testing::TempDir home;
  const AppHandle app{"ve.kivo.Vorediva", [&] { return std::optional(home.path()); }};
  // The null pointer stands where the registry would be, and the path plays the dialog's answer.
  // Even with a file chosen, the command fails with kChoiceGone, having nowhere to record the
  // choice.
  const CommandContext chose{app, nullptr, home.path() / "a.csv"};
  EXPECT_EQ(dispatch(chose, "text_export_choose", {{"name", "a.csv"}}).error, kChoiceGone);
  EXPECT_EQ(dispatch(app, "text_export", {{"token", "x"}, {"contents", "a"}}).error, kChoiceGone);
  EXPECT_FALSE(fs::exists(home.path() / "a.csv"));
}

TEST(DialogCommands, BackupImportAnswersTheReadAndTheCancelled) {
  testing::TempDir home;
  const Dispatcher dispatcher{AppHandle{"ve.kivo.Vorediva", [&] { return std::optional(home.path()); }}};
  const std::string open = R"({"command":"backup_import"})";
  // Runs on the worker, unlike the export choices: an import reads the file in the same call that
  // receives the path, so no token is involved.
  const auto answer = [&](std::optional<fs::path> chosen) {
    return dispatcher.handle(kPage, open, Thread::worker, std::optional(std::move(chosen)));
  };
  const fs::path chosen = home.path() / "mi copia.json";
  // The unnamed stream closes at the end of this statement, so the contents are on disk before the
  // import reads them.
  std::ofstream(chosen, std::ios::binary) << R"({"app":"vorediva"})";
  // The file's text comes back as one JSON string, hence the escaped quotes. Choosing the folder
  // itself gives kNotAFile, while cancelling is not an error and gives null.
  const std::pair<std::string, std::string> cases[] = {
      {answer(std::nullopt), R"({"ok":null})"},
      {answer(chosen), R"({"ok":"{\"app\":\"vorediva\"}"})"},
      {answer(home.path()), std::string(R"({"error":")") + std::string(kNotAFile) + "\"}"},
      // Without its dialog's answer, a dialog command is refused: the shell always shows the dialog first.
      {dispatcher.handle(kPage, open), R"({"error":"llamada inválida: backup_import"})"},
  };
  for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

// A spreadsheet's save dialog proposes a plain ".csv" name or a safe default; the text is written as given,
// with a spreadsheet's token only.
TEST(DialogCommands, ASpreadsheetIsSavedUnderAPlainCsvName) {
  TwoSteps t;
  // A name that fails the check is replaced whole, not repaired: "../../etc/x.csv" does not become
  // "x.csv". A wrong ending, an ending with nothing before it and an empty name get the same
  // default, and none of them stops the dialog.
  const std::pair<const char*, const char*> names[] = {
      {"movimientos-diciembre-2026.csv", "movimientos-diciembre-2026.csv"},
      {"../../etc/x.csv", "movimientos.csv"},
      {"a.json", "movimientos.csv"},
      {".csv", "movimientos.csv"},
      {"", "movimientos.csv"},
  };
  for (const auto& [name, expected] : names) {
    const std::string message = std::string(R"({"command":"text_export_choose","args":{"name":")") + name + R"("}})";
    ASSERT_NE(command_of(message), nullptr) << name;
    EXPECT_EQ(command_of(message)->dialog, Dialog::save_text);
    const auto asked = t.dispatcher.before_dialog(kPage, message);
    ASSERT_TRUE(std::holds_alternative<DialogRequest>(asked)) << name;
    EXPECT_EQ(std::get<DialogRequest>(asked).dialog, Dialog::save_text);
    EXPECT_EQ(std::get<DialogRequest>(asked).suggested_name, expected);
  }
  EXPECT_EQ(t.choose("text_export_choose", std::nullopt), nlohmann::json::parse(R"({"ok":null})"));
  const fs::path mes = t.home.path() / "mes.csv";
  // A backup's choice writes no spreadsheet, nor the other way round; the wrong use spends the token.
  const std::string backup_token = t.token_for("backup_export_choose", mes);
  // The first line spends the backup's token on the wrong command, so the second is refused
  // although its kind matches. Had either gone through, mes.csv would exist and the check below
  // would fail.
  EXPECT_EQ(t.write("text_export", backup_token, "a;b"), kGone);
  EXPECT_EQ(t.write("backup_export", backup_token, "{}"), kGone);
  EXPECT_EQ(t.write("backup_export", t.token_for("text_export_choose", mes), "{}"), kGone);
  EXPECT_FALSE(fs::exists(mes));
  // Older contents are put there first, so the next write has to replace a file and not just
  // create one.
  std::ofstream(mes, std::ios::binary) << "la hoja de antes";
  EXPECT_EQ(t.write("text_export", t.token_for("text_export_choose", mes), "\ufefffecha;tipo\r\n"), R"({"ok":null})");
  EXPECT_EQ(testing::slurp(mes),
            "\xEF\xBB\xBF"
            "fecha;tipo\r\n");
  // Written whole through a temporary file beside it: nothing else is left in the folder.
  std::vector<std::string> left;
  // The iterator lists hidden entries too, so a leftover temporary file would appear here.
  for (const auto& entry : fs::directory_iterator(t.home.path())) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"mes.csv"});
}

// A spreadsheet sent in parts: appended in order to a temporary file, placed over the chosen file only
// when closed with `keep`; dropped, refused or with a wrong token it leaves the folder as it was.
TEST(DialogCommands, ASpreadsheetInPartsIsPlacedOnlyWhenClosed) {
  // One message of a case. For text_export_close, contents is not text to write: "keep" sends keep
  // as true, and any other word sends false.
  struct Call {
    const char* command;  // text_export_part, or text_export_close with `keep` from `contents`
    const char* contents;
    const char* token;  // "chosen": the spreadsheet's token; "backup": a backup's; else as given
    bool ok;
  };
  struct Case {
    const char* what;
    std::vector<Call> calls;
    const char* file;  // the chosen file afterwards
  };
  const char* kBefore = "la hoja de antes";
  // In the case where the token serves no more, the close places "a\r\n" and the later "b\r\n" is
  // refused, so the file keeps "a\r\n". In the last case the first part ties the token to the
  // parts: a whole-file write with it is refused, yet the parts already sent survive and the close
  // still places them.
  const Case cases[] = {
      {"parts in order, then kept",
       {{"text_export_part", "\ufefffecha;tipo\r\n", "chosen", true},
        {"text_export_part", "01/12/2026;Gasto\r\n", "chosen", true},
        {"text_export_part", "02/12/2026;\"Pan; dulce\"\r\n", "chosen", true},
        {"text_export_close", "keep", "chosen", true}},
       "\xEF\xBB\xBF"
       "fecha;tipo\r\n01/12/2026;Gasto\r\n02/12/2026;\"Pan; dulce\"\r\n"},
      {"dropped: the file before stays",
       {{"text_export_part", "a;b\r\n", "chosen", true}, {"text_export_close", "drop", "chosen", true}},
       kBefore},
      {"never closed: not placed", {{"text_export_part", "a;b\r\n", "chosen", true}}, kBefore},
      {"a token used up by its close serves no more",
       {{"text_export_part", "a\r\n", "chosen", true},
        {"text_export_close", "keep", "chosen", true},
        {"text_export_part", "b\r\n", "chosen", false},
        {"text_export_close", "keep", "chosen", false}},
       "a\r\n"},
      {"an unknown token",
       {{"text_export_part", "a\r\n", "0123", false}, {"text_export_close", "keep", "0123", false}},
       kBefore},
      {"a backup's token", {{"text_export_part", "a\r\n", "backup", false}}, kBefore},
      {"a token taken by parts writes no whole file",
       {{"text_export_part", "a\r\n", "chosen", true},
        {"text_export", "b\r\n", "chosen", false},
        {"text_export_close", "keep", "chosen", true}},
       "a\r\n"},
  };
  for (const auto& c : cases) {
    // A new folder and dispatcher for each case, so no token or half-written file passes from one
    // to the next.
    TwoSteps t;
    const fs::path mes = t.home.path() / "mes.csv";
    std::ofstream(mes, std::ios::binary) << kBefore;
    const std::string chosen = t.token_for("text_export_choose", mes);
    // Issued in every case though few use it. It leaves no trace in the folder, since copia.json
    // is never written and a choice alone creates nothing.
    const std::string backup = t.token_for("backup_export_choose", t.home.path() / "copia.json");
    for (const auto& call : c.calls) {
      // Turns the table's placeholder words into the tokens issued above, which are random and so
      // cannot be written in the table. The string_view makes == compare the text; two const char*
      // would compare addresses.
      const std::string token = std::string_view(call.token) == "chosen"   ? chosen
                                : std::string_view(call.token) == "backup" ? backup
                                                                           : call.token;
      std::string got;
      // The close needs its own message because it carries a boolean keep where write sends
      // contents.
      if (std::string_view(call.command) == "text_export_close") {
        const nlohmann::json message = {
            {"command", call.command},
            {"args", {{"token", token}, {"keep", std::string_view(call.contents) == "keep"}}}};
        got = t.dispatcher.handle(kPage, message.dump(), Thread::worker);
      } else {
        got = t.write(call.command, token, call.contents);
      }
      EXPECT_EQ(got, call.ok ? R"({"ok":null})" : kGone) << c.what << ": " << call.command << " " << call.contents;
    }
    EXPECT_EQ(testing::slurp(mes), c.file) << c.what;
    // Parts never left beside it once closed (an unclosed one waits as a hidden temporary file).
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(t.home.path())) {
      const std::string name = entry.path().filename().string();
      // The hidden file is excused in this one case only, so a temporary file left behind by any
      // other case still fails the check.
      if (name.starts_with(".kivo-csv-") && std::string_view(c.what) == "never closed: not placed") continue;
      left.push_back(name);
    }
    EXPECT_EQ(left, std::vector<std::string>{"mes.csv"}) << c.what;
  }
}

TEST(DialogCommands, ASpreadsheetIsReadAsTextOrRefusedWithAReason) {
  testing::TempDir home;
  const Dispatcher dispatcher{AppHandle{"ve.kivo.Vorediva", [&] { return std::optional(home.path()); }}};
  const std::string message = R"({"command":"text_import"})";
  ASSERT_NE(command_of(message), nullptr);
  EXPECT_EQ(command_of(message)->dialog, Dialog::open_text);
  const auto asked = dispatcher.before_dialog(kPage, message);
  ASSERT_TRUE(std::holds_alternative<DialogRequest>(asked));
  EXPECT_EQ(std::get<DialogRequest>(asked).dialog, Dialog::open_text);
  const auto open = [&](std::optional<fs::path> chosen) {
    return dispatcher.handle(kPage, message, Thread::worker, std::optional(std::move(chosen)));
  };
  // Writes the bytes and returns the path, so a row below can create its file and import it in one
  // expression. The stream is closed before the return.
  const auto put = [&](const char* name, const std::string& bytes) {
    std::ofstream(home.path() / name, std::ios::binary) << bytes;
    return home.path() / name;
  };
  const fs::path large = put("grande.csv", "");
  // One byte over the limit, reached by resizing so the test need not build the contents in
  // memory. The expected reason is the size, even though the file holds nothing but zero bytes.
  fs::resize_file(large, kMaxTextImport + 1);
  const auto refused = [](std::string_view why) { return R"({"error":")" + std::string(why) + "\"}"; };
  // UTF-8 text comes back with its byte order mark kept. In the Windows-1252 row, byte ED becomes
  // "í" and 80 becomes "€"; the literals are split there because the next characters, "a" and "5",
  // are hex digits too. The image gives its length, 10, explicitly, since its zero bytes would
  // otherwise end the string early.
  const std::pair<std::string, std::string> cases[] = {
      {open(std::nullopt), R"({"ok":null})"},
      {open(put("utf8.csv",
                "\xEF\xBB\xBF"
                "fecha;descripción\r\n")),
       "{\"ok\":\"\xEF\xBB\xBF"
       "fecha;descripción\\r\\n\"}"},
      // Windows-1252, as a spreadsheet on Windows saves it: "Cafetería €5".
      {open(put("ansi.csv",
                "Cafeter\xED"
                "a \x80"
                "5")),
       R"({"ok":"Cafetería €5"})"},
      {open(put("foto.png", std::string("\x89PNG\r\n\x1A\n\0\0", 10))), refused(kNotText)},
      {open(large), refused(kTextTooLarge)},
      {open(home.path()), refused(kTextNotAFile)},
  };
  for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace kivo
