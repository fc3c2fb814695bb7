/*
 * Checks the two halves of a file transfer: transfer_call turns the page's JSON message into a
 * TransferCall, and transfer_answer carries it out on the path the user chose and returns the JSON
 * reply. No dialog opens here; a path or nullopt plays the user's choice. Replies have the form
 * {"ok":...} or {"error":...}. The tests write real files in a TempDir, which must outlive the
 * paths taken from it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backup.hpp"
#include "temp_dir.hpp"
#include "transfer.hpp"

namespace kivo {
namespace {
namespace fs = std::filesystem;

TEST(Transfer, OnlyTheDialogCommandsAreTaken) {
  const auto save = transfer_call(
      R"({"command":"backup_export","args":{"name":"kivo finanzas.json","contents":"{}","tema":"dark"}})");
  ASSERT_TRUE(save);
  EXPECT_EQ(save->kind, TransferCall::Kind::save);
  EXPECT_EQ(save->suggested_name, "kivofinanzas.json");  // the name check's form
  EXPECT_EQ(save->contents, "{}");
  EXPECT_TRUE(save->dark);
  // A message without args is enough to open a file; without tema the dialog is not dark.
  const auto open = transfer_call(R"({"command":"backup_import"})");
  ASSERT_TRUE(open);
  EXPECT_EQ(open->kind, TransferCall::Kind::open);
  EXPECT_FALSE(open->dark);
  const auto open_text = transfer_call(R"({"command":"text_import","args":{"tema":"dark"}})");
  ASSERT_TRUE(open_text);
  EXPECT_EQ(open_text->kind, TransferCall::Kind::open_text);
  EXPECT_TRUE(open_text->dark);
  // An empty result covers different refusals alike: a command that needs no dialog, an export
  // whose contents are missing or not a string, text that is not JSON, and JSON that is not an
  // object.
  for (const char* other : {R"({"command":"backup_read","args":{"name":"a.json"}})",
                            R"({"command":"backup_export","args":{"name":"a.json"}})",
                            R"({"command":"backup_export","args":{"name":"a.json","contents":5}})", "not json", "[]"}) {
    EXPECT_FALSE(transfer_call(other)) << other;
  }
}

TEST(Transfer, ASpreadsheetIsSavedUnderAPlainCsvName) {
  // An unacceptable name does not refuse the export: it is replaced by movimientos.csv. That
  // happens for a path, another extension, a bare extension and an empty name.
  const std::pair<const char*, const char*> names[] = {
      {"movimientos-diciembre-2026.csv", "movimientos-diciembre-2026.csv"},
      {"../../etc/x.csv", "movimientos.csv"},
      {"a.json", "movimientos.csv"},
      {".csv", "movimientos.csv"},
      {"", "movimientos.csv"},
  };
  for (const auto& [name, expected] : names) {
    const auto call =
        transfer_call(std::string(R"({"command":"text_export","args":{"name":")") + name + R"(","contents":"a;b"}})");
    ASSERT_TRUE(call) << name;
    EXPECT_EQ(call->kind, TransferCall::Kind::save_text);
    EXPECT_EQ(call->suggested_name, expected);
    EXPECT_EQ(call->contents, "a;b");
  }
  // Missing contents do refuse it, unlike a bad name.
  EXPECT_FALSE(transfer_call(R"({"command":"text_export","args":{"name":"a.csv"}})"));
  testing::TempDir home;
  // The byte order mark and the CRLF must reach the disk unchanged. The literal is split after
  // \xBF because a hex escape swallows the hex digits that follow it, and the f of fecha is one.
  const TransferCall save{TransferCall::Kind::save_text, "a.csv",
                          "\xEF\xBB\xBF"
                          "fecha;tipo\r\n",
                          false};
  // nullopt is a cancelled dialog: an answer of false, not an error.
  EXPECT_EQ(transfer_answer(save, std::nullopt), R"({"ok":false})");
  EXPECT_EQ(transfer_answer(save, home.path() / "mes.csv"), R"({"ok":true})");
  EXPECT_EQ(testing::slurp(home.path() / "mes.csv"),
            "\xEF\xBB\xBF"
            "fecha;tipo\r\n");
}

TEST(Transfer, AnswersTheWrittenTheReadAndTheCancelled) {
  testing::TempDir home;
  const TransferCall save{TransferCall::Kind::save, "a.json", "{\"app\":\"vorediva\"}", false};
  const TransferCall open{TransferCall::Kind::open, {}, {}, false};
  const fs::path chosen = home.path() / "mi copia.json";
  // The entries are evaluated from top to bottom, so the save creates the chosen file before the
  // open below reads it. Moving them would break the test. A cancelled save answers false but a
  // cancelled open null, since its normal answer is a string.
  const std::pair<std::string, std::string> cases[] = {
      {transfer_answer(save, std::nullopt), R"({"ok":false})"},
      {transfer_answer(open, std::nullopt), R"({"ok":null})"},
      {transfer_answer(save, chosen), R"({"ok":true})"},
      {transfer_answer(open, chosen), R"({"ok":"{\"app\":\"vorediva\"}"})"},
      {transfer_answer(open, home.path()), std::string(R"({"error":")") + std::string(kNotAFile) + "\"}"},
  };
  for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
  EXPECT_EQ(testing::slurp(chosen), "{\"app\":\"vorediva\"}");
  // Only the start is compared: the reason comes from the system, and more text may follow it.
  EXPECT_TRUE(
      transfer_answer(save, home.path() / "no" / "such" / "folder.json").starts_with(R"({"error":"No such file)"));
}

TEST(Transfer, ASpreadsheetIsReadAsTextOrRefusedWithAReason) {
  testing::TempDir home;
  const TransferCall open{TransferCall::Kind::open_text, {}, {}, false};
  // Returns the path so that a file can be created inside the call that reads it. The stream is a
  // temporary, closed before the path is returned.
  const auto put = [&](const char* name, const std::string& bytes) {
    std::ofstream(home.path() / name, std::ios::binary) << bytes;
    return home.path() / name;
  };
  const fs::path large = put("grande.csv", "");
  // One byte over the limit, the smallest size that must be refused, reached without writing the
  // contents.
  fs::resize_file(large, kMaxTextImport + 1);
  const auto refused = [](std::string_view why) { return R"({"error":")" + std::string(why) + "\"}"; };
  // UTF-8 text keeps its byte order mark in the answer, while other text is converted to UTF-8.
  // The image passes its length of 10 explicitly, because a string built from the literal alone
  // would stop at the first zero byte.
  const std::pair<std::string, std::string> cases[] = {
      {transfer_answer(open, std::nullopt), R"({"ok":null})"},
      {transfer_answer(open, put("utf8.csv",
                                 "\xEF\xBB\xBF"
                                 "fecha;descripción\r\n")),
       "{\"ok\":\"\xEF\xBB\xBF"
       "fecha;descripción\\r\\n\"}"},
      // Windows-1252, as a spreadsheet on Windows saves it: "Cafetería €5".
      {transfer_answer(open, put("ansi.csv",
                                 "Cafeter\xED"
                                 "a \x80"
                                 "5")),
       R"({"ok":"Cafetería €5"})"},
      {transfer_answer(open, put("foto.png", std::string("\x89PNG\r\n\x1A\n\0\0", 10))), refused(kNotText)},
      {transfer_answer(open, large), refused(kTextTooLarge)},
      {transfer_answer(open, home.path()), refused(kTextNotAFile)},
  };
  for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace kivo
