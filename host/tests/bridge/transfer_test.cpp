/*
 * Runs the commands that need a file dialog through the dispatcher, with the test in the place of
 * the dialog. A message goes first to before_dialog, which checks the page's address and the
 * arguments and returns either a DialogRequest to show or a finished error reply. The same message
 * then goes to handle with the path chosen, or with none for a cancel, and handle writes or reads
 * the file and replies in JSON. The files are real ones in a temporary home made for each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backup/files.hpp"
#include "bridge/dispatcher.hpp"
#include "bridge/transfer.hpp"
#include "platform.hpp"
#include "temp_dir.hpp"

namespace kivo {
namespace {
namespace fs = std::filesystem;

// The page address that calls are accepted from; the same message from another address is refused.
constexpr std::string_view kPage = "kivo://app/index.html";

// Only the two dialog commands open a dialog; what it shows comes from the call, checked first.
TEST(Transfer, OnlyTheTwoDialogCommandsAreTaken) {
  // The dispatcher's handle captures home by reference, so home has to be declared first and
  // outlive it.
  testing::TempDir home;
  const Dispatcher dispatcher{AppHandle{"ve.kivo.Vorediva", [&] { return std::optional(home.path()); }}};
  const auto save_message =
      R"({"command":"backup_export","args":{"name":"kivo finanzas.json","contents":"{}","tema":"dark"}})";
  // command_of can return null for a message without a usable command, so this is asserted before
  // the pointer is followed.
  ASSERT_NE(command_of(save_message), nullptr);
  EXPECT_EQ(command_of(save_message)->dialog, Dialog::save_file);
  const auto save = dispatcher.before_dialog(kPage, save_message);
  ASSERT_TRUE(std::holds_alternative<DialogRequest>(save));
  EXPECT_EQ(std::get<DialogRequest>(save).dialog, Dialog::save_file);
  EXPECT_EQ(std::get<DialogRequest>(save).suggested_name, "kivofinanzas.json");  // the name check's form
  EXPECT_EQ(std::get<DialogRequest>(save).theme, "dark");
  const auto open_message = R"({"command":"backup_import"})";
  EXPECT_EQ(command_of(open_message)->dialog, Dialog::open_file);
  const auto open = dispatcher.before_dialog(kPage, open_message);
  ASSERT_TRUE(std::holds_alternative<DialogRequest>(open));
  EXPECT_EQ(std::get<DialogRequest>(open).dialog, Dialog::open_file);
  EXPECT_FALSE(std::get<DialogRequest>(open).theme);  // the window's theme stays as it is
  // The name ".." leaves nothing to propose, so the default name is used. The empty contents are
  // accepted: the argument has to be there and be a text, but it may have no characters.
  EXPECT_EQ(std::get<DialogRequest>(
                dispatcher.before_dialog(kPage, R"({"command":"backup_export","args":{"name":"..","contents":""}})"))
                .suggested_name,
            kExportName);
  // No dialog for these: refused at once, with the usual texts.
  const std::pair<const char*, const char*> refused[] = {
      {R"({"command":"backup_read","args":{"name":"a.json"}})", R"({"error":"llamada inválida: backup_read"})"},
      {R"({"command":"backup_export","args":{"name":"a.json"}})",
       R"({"error":"backup_export: falta el argumento \"contents\""})"},
      {R"({"command":"backup_export","args":{"name":"a.json","contents":5}})",
       R"({"error":"backup_export: el argumento \"contents\" no es un texto"})"},
      {"not json", R"({"error":"llamada inválida: falta el nombre del comando"})"},
      {"[]", R"({"error":"llamada inválida: falta el nombre del comando"})"},
  };
  for (const auto& [message, answer] : refused) {
    // A string in place of a DialogRequest is the whole reply, so no dialog is to be shown for it.
    const auto got = dispatcher.before_dialog(kPage, message);
    ASSERT_TRUE(std::holds_alternative<std::string>(got)) << message;
    EXPECT_EQ(std::get<std::string>(got), answer) << message;
  }
  // This message was accepted above from the app's own page, so only the address can be the reason
  // for the refusal.
  EXPECT_EQ(std::get<std::string>(dispatcher.before_dialog("https://example.com/", save_message)),
            R"({"error":"origen no permitido"})");
  for (const char* other : {R"({"command":"backup_read","args":{"name":"a.json"}})", "not json", "[]"}) {
    EXPECT_TRUE(command_of(other) == nullptr || command_of(other)->dialog == Dialog::none) << other;
  }
}

TEST(Transfer, AnswersTheWrittenTheReadAndTheCancelled) {
  testing::TempDir home;
  const Dispatcher dispatcher{AppHandle{"ve.kivo.Vorediva", [&] { return std::optional(home.path()); }}};
  const std::string save =
      R"({"command":"backup_export","args":{"name":"a.json","contents":"{\"app\":\"vorediva\"}"}})";
  const std::string open = R"({"command":"backup_import"})";
  // Passing nullopt means that the dialog was shown and cancelled, which is not the same as giving
  // handle no dialog answer at all. For backup_import the first replies {"ok":null} and the second
  // is an error.
  const auto answer = [&](const std::string& message, std::optional<fs::path> chosen) {
    return dispatcher.handle(kPage, message, Thread::worker, std::optional(std::move(chosen)));
  };
  const fs::path chosen = home.path() / "mi copia.json";
  // A braced list is evaluated from left to right, so the save to chosen has written its file
  // before the next row opens it. Swapping those two rows would break the test. A cancelled save
  // gives false and a cancelled open gives null.
  const std::pair<std::string, std::string> cases[] = {
      {answer(save, std::nullopt), R"({"ok":false})"},
      {answer(open, std::nullopt), R"({"ok":null})"},
      {answer(save, chosen), R"({"ok":true})"},
      {answer(open, chosen), R"({"ok":"{\"app\":\"vorediva\"}"})"},
      {answer(open, home.path()), std::string(R"({"error":")") + std::string(kNotAFile) + "\"}"},
      // Without its dialog's answer, a dialog command is refused: the shell always shows the dialog first.
      {dispatcher.handle(kPage, open), R"({"error":"llamada inválida: backup_import"})"},
  };
  for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
  EXPECT_EQ(testing::slurp(chosen), "{\"app\":\"vorediva\"}");
  // The system's error text depends on the platform, so os_text supplies it, and dumping it
  // through the library escapes it as a reply needs.
  const nlohmann::json missing_folder = {{"error", testing::os_text(ENOENT, testing::kPathNotFound)}};
  // Saving doesn't create missing folders; the path's parent must already exist.
  EXPECT_EQ(answer(save, home.path() / "no" / "such" / "folder.json"), missing_folder.dump());
}

// A spreadsheet's save dialog proposes a plain ".csv" name or a safe default; the text is written as given.
TEST(Transfer, ASpreadsheetIsSavedUnderAPlainCsvName) {
  testing::TempDir home;
  const Dispatcher dispatcher{AppHandle{"ve.kivo.Vorediva", [&] { return std::optional(home.path()); }}};
  // Only a plain name with something before ".csv" is kept. A path, another ending, a bare ".csv"
  // and an empty name each give the default, and the command still goes on to its dialog.
  const std::pair<const char*, const char*> names[] = {
      {"movimientos-diciembre-2026.csv", "movimientos-diciembre-2026.csv"},
      {"../../etc/x.csv", "movimientos.csv"},
      {"a.json", "movimientos.csv"},
      {".csv", "movimientos.csv"},
      {"", "movimientos.csv"},
  };
  for (const auto& [name, expected] : names) {
    // The name is pasted into the JSON without escaping, so a row with a quote or a backslash
    // would make a different or invalid message.
    const std::string message =
        std::string(R"({"command":"text_export","args":{"name":")") + name + R"(","contents":"a;b"}})";
    ASSERT_NE(command_of(message), nullptr) << name;
    EXPECT_EQ(command_of(message)->dialog, Dialog::save_text);
    const auto asked = dispatcher.before_dialog(kPage, message);
    ASSERT_TRUE(std::holds_alternative<DialogRequest>(asked)) << name;
    EXPECT_EQ(std::get<DialogRequest>(asked).dialog, Dialog::save_text);
    EXPECT_EQ(std::get<DialogRequest>(asked).suggested_name, expected);
  }
  EXPECT_EQ(
      std::get<std::string>(dispatcher.before_dialog(kPage, R"({"command":"text_export","args":{"name":"a.csv"}})")),
      R"({"error":"text_export: falta el argumento \"contents\""})");
  const std::string save = R"({"command":"text_export","args":{"name":"a.csv","contents":"\ufefffecha;tipo\r\n"}})";
  const auto answer = [&](std::optional<fs::path> chosen) {
    return dispatcher.handle(kPage, save, Thread::worker, std::optional(std::move(chosen)));
  };
  EXPECT_EQ(answer(std::nullopt), R"({"ok":false})");
  EXPECT_EQ(answer(home.path() / "mes.csv"), R"({"ok":true})");
  // The mark arrives as its three UTF-8 bytes and the line break stays CR LF. The literal is split
  // because the "fe" of "fecha" are hex digits and would otherwise be read as part of \xBF.
  EXPECT_EQ(testing::slurp(home.path() / "mes.csv"),
            "\xEF\xBB\xBF"
            "fecha;tipo\r\n");
}

TEST(Transfer, ASpreadsheetIsReadAsTextOrRefusedWithAReason) {
  testing::TempDir home;
  const Dispatcher dispatcher{AppHandle{"ve.kivo.Vorediva", [&] { return std::optional(home.path()); }}};
  const std::string message = R"({"command":"text_import","args":{"tema":"dark"}})";
  ASSERT_NE(command_of(message), nullptr);
  EXPECT_EQ(command_of(message)->dialog, Dialog::open_text);
  const auto asked = dispatcher.before_dialog(kPage, message);
  ASSERT_TRUE(std::holds_alternative<DialogRequest>(asked));
  EXPECT_EQ(std::get<DialogRequest>(asked).theme, "dark");
  const auto open = [&](std::optional<fs::path> chosen) {
    return dispatcher.handle(kPage, message, Thread::worker, std::optional(std::move(chosen)));
  };
  // Binary mode keeps the bytes exact, with no line-end translation. The stream is a temporary
  // that closes at the end of its statement, so the file is complete before its path is used.
  const auto put = [&](const char* name, const std::string& bytes) {
    std::ofstream(home.path() / name, std::ios::binary) << bytes;
    return home.path() / name;
  };
  const fs::path large = put("grande.csv", "");
  // One byte over the limit is the smallest size that must be refused; resizing gets there without
  // building the text in memory.
  fs::resize_file(large, kMaxTextImport + 1);
  // Joins the reason in unescaped, so it matches the reply only while the reason texts need no
  // JSON escaping.
  const auto refused = [](std::string_view why) { return R"({"error":")" + std::string(why) + "\"}"; };
  // The UTF-8 file keeps its byte order mark in the reply. In the Windows-1252 one, byte ED
  // becomes í and byte 80 becomes €. The image's text is given its length, 10, so that its two
  // closing zero bytes are written too.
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
