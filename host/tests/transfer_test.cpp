#include <gtest/gtest.h>

#include <filesystem>

#include "backup.hpp"
#include "temp_dir.hpp"
#include "transfer.hpp"

namespace kivo {
namespace {
namespace fs = std::filesystem;

TEST(Transfer, OnlyTheTwoDialogCommandsAreTaken) {
  const auto save = transfer_call(
      R"({"command":"backup_export","args":{"name":"kivo finanzas.json","contents":"{}","tema":"dark"}})");
  ASSERT_TRUE(save);
  EXPECT_EQ(save->kind, TransferCall::Kind::save);
  EXPECT_EQ(save->suggested_name, "kivofinanzas.json");  // the name check's form
  EXPECT_EQ(save->contents, "{}");
  EXPECT_TRUE(save->dark);
  const auto open = transfer_call(R"({"command":"backup_import"})");
  ASSERT_TRUE(open);
  EXPECT_EQ(open->kind, TransferCall::Kind::open);
  EXPECT_FALSE(open->dark);
  for (const char* other : {R"({"command":"backup_read","args":{"name":"a.json"}})",
                            R"({"command":"backup_export","args":{"name":"a.json"}})",
                            R"({"command":"backup_export","args":{"name":"a.json","contents":5}})", "not json", "[]"}) {
    EXPECT_FALSE(transfer_call(other)) << other;
  }
}

TEST(Transfer, AnswersTheWrittenTheReadAndTheCancelled) {
  testing::TempDir home;
  const TransferCall save{TransferCall::Kind::save, "a.json", "{\"app\":\"vorediva\"}", false};
  const TransferCall open{TransferCall::Kind::open, {}, {}, false};
  const fs::path chosen = home.path() / "mi copia.json";
  const std::pair<std::string, std::string> cases[] = {
      {transfer_answer(save, std::nullopt), R"({"ok":false})"},
      {transfer_answer(open, std::nullopt), R"({"ok":null})"},
      {transfer_answer(save, chosen), R"({"ok":true})"},
      {transfer_answer(open, chosen), R"({"ok":"{\"app\":\"vorediva\"}"})"},
      {transfer_answer(open, home.path()), std::string(R"({"error":")") + std::string(kNotAFile) + "\"}"},
  };
  for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
  EXPECT_EQ(testing::slurp(chosen), "{\"app\":\"vorediva\"}");
  EXPECT_TRUE(
      transfer_answer(save, home.path() / "no" / "such" / "folder.json").starts_with(R"({"error":"No such file)"));
}

}  // namespace
}  // namespace kivo
