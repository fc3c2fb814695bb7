/*
 * Checks what a start relies on before and while the page runs: folders that can be used, a lock
 * that one holder has at a time, and the choice to load the page again after a crash. Folders and
 * locks are tried on a real temporary directory, with the expected error texts chosen per system.
 * Crash times are made up and passed in, so no test waits on a clock.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "base/crash_recovery.hpp"
#include "platform.hpp"
#include "profile/folders.hpp"
#include "temp_dir.hpp"

namespace kivo {
namespace {
namespace fs = std::filesystem;

// The folders a start needs: made private when missing; anything unusable is named with its reason,
// which start-up turns into status 101 instead of letting the web view stop the process.
TEST(PrepareFolder, MakesWhatIsMissingAndNamesWhatIsUnusable) {
  testing::TempDir dir;
  const fs::path file = dir.path() / "un-archivo";
  testing::put(file, "x");
  using testing::os_text;
  // No reason means the folder must exist afterwards; otherwise the answer must be the path, a
  // colon and the reason. The first row also makes "datos", whose mode is checked further down, so
  // it has to succeed before those lines.
  std::vector<std::pair<fs::path, std::optional<std::string>>> cases = {
      {dir.path() / "datos" / "ve.kivo.Vorediva" / "webview", std::nullopt},
      {dir.path(), std::nullopt},
      {file, os_text(ENOTDIR, testing::kAlreadyExists)},
      {file / "ve.kivo.Vorediva" / "webview", os_text(ENOTDIR, testing::kAlreadyExists)},
  };
#ifndef _WIN32
  // The link exists but its target does not, so making a folder beneath it fails with "no such
  // file", although missing parents are otherwise created.
  fs::create_symlink(dir.path() / "no-existe", dir.path() / "enlace-roto");
  cases.emplace_back(dir.path() / "enlace-roto" / "webview", "No such file or directory (os error 2)");
#endif
  for (const auto& [path, reason] : cases) {
    const auto got = prepare_folder(path);
    if (!reason) {
      EXPECT_FALSE(got) << path << ": " << got.value_or("");
      EXPECT_TRUE(fs::is_directory(path)) << path;
    } else {
      ASSERT_TRUE(got) << path;
      EXPECT_EQ(*got, path.string() + ": " + *reason);
    }
  }
#ifdef _WIN32
  GTEST_SKIP() << "Windows keeps others out of a user's folders by their inherited ACL, not by modes";
#else
  const fs::path locked = dir.path() / "cerrada";
  fs::create_directory(locked);
  // Readable and searchable but not writable: a folder that already exists must still be refused
  // if nothing can be written in it.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  // The parents made along the way are private too, not just the last folder.
  EXPECT_EQ(fs::status(dir.path() / "datos").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(dir.path() / "datos" / "ve.kivo.Vorediva" / "webview").permissions() & fs::perms::all,
            fs::perms::owner_all);
  if (::geteuid() != 0) {  // root writes anywhere
    EXPECT_EQ(prepare_folder(locked), locked.string() + ": Permission denied (os error 13)");
    EXPECT_TRUE(prepare_folder(locked / "webview"));
  }
#endif
}

TEST(ProfileLock, OneHolderAtATimeAndFreeAgainWhenItGoes) {
  testing::TempDir dir;
  const fs::path file = dir.path() / "kivo-vorediva.lock";
  {
    const ProfileLock first(file);
    EXPECT_EQ(first.state(), ProfileLock::State::held);
    // The same process asks twice, so the lock must also conflict between two objects of one
    // program.
    const ProfileLock second(file);
    EXPECT_EQ(second.state(), ProfileLock::State::busy);
  }
  // Both objects above are gone by now, so the lock must have been let go with its holder.
  const ProfileLock again(file);
  EXPECT_EQ(again.state(), ProfileLock::State::held);
  if (!testing::kWindows) {  // Windows: the profile's inherited ACL, no modes
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  }

  // The lock does not make its parent folder, and that failure is told apart from busy.
  const ProfileLock nowhere(dir.path() / "no-existe" / "kivo-vorediva.lock");
  EXPECT_EQ(nowhere.state(), ProfileLock::State::failed);
  // Windows says the path is missing (3) rather than the file (2).
  EXPECT_NE(nowhere.error().find(testing::kWindows ? "(os error 3)" : "(os error 2)"), std::string::npos)
      << nowhere.error();
}

// Crash times in seconds → whether the page is loaded again after each.
TEST(CrashRecovery, ReloadsUntilCrashesComeTooCloseTogether) {
  using std::chrono::seconds;
  // The gap to the crash before is what counts, not the time since the first: at 177 s the gaps
  // are all 59 s, so it is the fourth in a row and stops. A gap of 60 s, from 10 to 70, starts
  // again at one.
  const std::pair<const char*, std::vector<std::pair<int, bool>>> cases[] = {
      {"a fourth crash within a minute of each other stops",
       {{0, true}, {5, true}, {10, true}, {15, false}, {20, false}}},
      {"a quiet minute starts the count afresh",
       {{0, true}, {5, true}, {10, true}, {70, true}, {75, true}, {80, true}, {85, false}}},
      {"crashes now and then never stop it", {{0, true}, {61, true}, {122, true}, {183, true}, {244, true}}},
      {"just under a minute still counts", {{0, true}, {59, true}, {118, true}, {177, false}}},
  };
  for (const auto& [what, crashes] : cases) {
    // A new object for each case, as the count is carried from one crash to the next.
    CrashRecovery recovery;
    const auto start = CrashRecovery::Clock::time_point{} + std::chrono::hours(1);
    for (const auto& [at, reload] : crashes) {
      EXPECT_EQ(recovery.reload_after_crash(start + seconds(at)), reload) << what << " at " << at << " s";
    }
  }
  CrashRecovery retried;
  const auto t = CrashRecovery::Clock::time_point{} + std::chrono::hours(1);
  // The fourth of these crashes uses up the reloads; without the reset, the one at 5 s would be
  // refused as well.
  for (int i = 0; i < 4; ++i) (void)retried.reload_after_crash(t + seconds(i));
  retried.reset();  // "Reintentar"
  EXPECT_TRUE(retried.reload_after_crash(t + seconds(5)));
}

}  // namespace
}  // namespace kivo
