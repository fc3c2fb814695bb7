#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <vector>

#include "profile/window_state.hpp"
#include "temp_dir.hpp"

namespace kivo {
namespace {
namespace fs = std::filesystem;

constexpr WindowState kDefault{1100, 720, false};
// Larger than the default in both directions, so a fallback comes out as exactly 1100 × 720.
constexpr ScreenSize kScreen{1280, 800};

// What a start makes of the state file: anything damaged gives the default size, and whatever is
// read is fitted to the screen and never goes below the minimum (380 × 600).
TEST(WindowState, FileToStartSize) {
  // A missing text means no file, and a missing screen means no upper limit. One bad field
  // discards the whole state: with the absurd height, the good width of 900 is dropped too. The
  // minimum is applied after the screen, so on 320 × 480 a width of 900 ends at 380 and a height
  // of 650 at 600. The default is fitted as well, giving 1024 × 600 on the small screen.
  const std::tuple<const char*, std::optional<std::string>, std::optional<ScreenSize>, WindowState> cases[] = {
      {"missing", std::nullopt, kScreen, kDefault},
      {"kept", R"({"width":900,"height":650,"maximized":false})", kScreen, {900, 650, false}},
      {"maximised", R"({"width":900,"height":650,"maximized":true})", kScreen, {900, 650, true}},
      {"empty", "", kScreen, kDefault},
      {"not json", "ancho=900", kScreen, kDefault},
      {"cut short", R"({"width":900,"height":6)", kScreen, kDefault},
      {"a list", "[900,650,false]", kScreen, kDefault},
      {"no maximized", R"({"width":900,"height":650})", kScreen, kDefault},
      {"text width", R"({"width":"900","height":650,"maximized":false})", kScreen, kDefault},
      {"fraction", R"({"width":900.5,"height":650,"maximized":false})", kScreen, kDefault},
      {"zero", R"({"width":0,"height":650,"maximized":false})", kScreen, kDefault},
      {"negative", R"({"width":-900,"height":650,"maximized":false})", kScreen, kDefault},
      {"absurd", R"({"width":900,"height":99999999999,"maximized":false})", kScreen, kDefault},
      {"maximized not a flag", R"({"width":900,"height":650,"maximized":"no"})", kScreen, kDefault},
      {"larger than the screen", R"({"width":2560,"height":1440,"maximized":false})", kScreen, {1280, 800, false}},
      {"the default on a small screen", std::nullopt, ScreenSize{1024, 600}, {1024, 600, false}},
      {"below the minimum", R"({"width":200,"height":100,"maximized":false})", kScreen, {380, 600, false}},
      {"screen below the minimum",
       R"({"width":900,"height":650,"maximized":false})",
       ScreenSize{320, 480},
       {380, 600, false}},
      {"screen unknown", R"({"width":2560,"height":1440,"maximized":true})", std::nullopt, {2560, 1440, true}},
  };
  testing::TempDir dir;
  const fs::path file = dir.path() / "ventana.json";
  for (const auto& [what, text, screen, expected] : cases) {
    // The cases share one path, so a file left by the previous case would be read by one that
    // expects none.
    fs::remove(file);
    if (text) testing::put(file, *text);
    const WindowState got = load_window_state(file, screen);
    EXPECT_EQ(got, expected) << what << ": got " << got.width << "x" << got.height << " " << got.maximized;
  }
}

TEST(WindowState, SavedStateIsReadBackAndTheFolderIsMade) {
  testing::TempDir dir;
  const fs::path file = dir.path() / "state" / "ve.kivo.Vorediva" / "ventana.json";
  ASSERT_TRUE(save_window_state(file, {777, 640, true}));
  EXPECT_EQ(load_window_state(file, kScreen), (WindowState{777, 640, true}));
#ifndef _WIN32
  EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
#endif
  ASSERT_TRUE(save_window_state(file, {1000, 700, false}));
  EXPECT_EQ(load_window_state(file, kScreen), (WindowState{1000, 700, false}));
  std::vector<std::string> names;  // no temporary file left beside it
  for (const auto& e : fs::directory_iterator(file.parent_path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"ventana.json"});
}

// What is in the file's place is not read as a file: a folder, a FIFO (which would block), a link.
TEST(WindowState, OnlyASmallRegularFileIsRead) {
  testing::TempDir dir;
  const fs::path file = dir.path() / "ventana.json";
  const fs::path real = dir.path() / "real.json";
  testing::put(real, R"({"width":900,"height":650,"maximized":false})");

  fs::create_directory(file);
  EXPECT_EQ(load_window_state(file, kScreen), kDefault);
  EXPECT_FALSE(save_window_state(dir.path() / "real.json" / "x.json", {900, 650, false}));
  fs::remove(file);

#ifndef _WIN32  // Windows has no FIFOs, and Wine makes no links
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_EQ(load_window_state(file, kScreen), kDefault);
  fs::remove(file);

  fs::create_symlink(real, file);
  EXPECT_EQ(load_window_state(file, kScreen), kDefault);
  fs::remove(file);
#endif

  testing::put(file, R"({"width":900,"height":650,"maximized":false})" + std::string(5000, ' '));
  EXPECT_EQ(load_window_state(file, kScreen), kDefault);
}

}  // namespace
}  // namespace kivo
