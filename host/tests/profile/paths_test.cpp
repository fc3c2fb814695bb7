/*
 * Pins down where the profile, cache, database folder, lock and window state live, given a set of
 * environment variables. The lookups are handed a made-up environment through env_of(), so the
 * real one is neither read nor changed. The Linux tests skip themselves on Windows, and the
 * known-folder test skips itself where there are none.
 */
#include <gtest/gtest.h>

#include <map>

#include "os/files.hpp"
#include "profile/paths.hpp"

namespace kivo {
namespace {

// The returned function owns the map, and the pointers it gives out are into that map, so they
// last as long as the function does. A missing name gives null, which differs from a variable set
// to "".
EnvLookup env_of(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(Paths, DataHomeFollowsXdgThenHome) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows names its per-user folders itself (known folders): no XDG variable is read";
#endif
  // An empty or relative XDG_DATA_HOME is passed over for HOME, and a relative HOME gives no
  // folder at all.
  const std::pair<std::map<std::string, std::string>, std::optional<std::string>> cases[] = {
      {{{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/xdg"},
      {{{"HOME", "/home/u"}}, "/home/u/.local/share"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share"},
      {{{"XDG_DATA_HOME", "relativo"}, {"HOME", "/home/u"}}, "/home/u/.local/share"},
      {{{"HOME", "relativo"}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& [vars, expected] : cases) {
    const auto got = xdg_data_home(env_of(vars));
    EXPECT_EQ(got ? std::optional(got->string()) : std::nullopt, expected);
  }
}

TEST(Paths, ProfileLivesUnderTheIdentifier) {
#ifdef _WIN32
  GTEST_SKIP() << "the XDG layout; WindowsKnownFolders is Windows' own";
#endif
  // Only the cache variable is set, so the data path must fall back to HOME on its own.
  const auto dirs = profile_dirs(env_of({{"HOME", "/home/u"}, {"XDG_CACHE_HOME", "/cache"}}));
  ASSERT_TRUE(dirs);
  // Written out, not taken from the generated config: a changed identifier would hide the user's data.
  EXPECT_EQ(dirs->data, "/home/u/.local/share/ve.kivo.Vorediva/webview");
  EXPECT_EQ(dirs->cache, "/cache/ve.kivo.Vorediva/webview");
  EXPECT_EQ(dirs->app, "/home/u/.local/share/ve.kivo.Vorediva");
  EXPECT_EQ(profile_lock_file(*dirs), "/home/u/.local/share/ve.kivo.Vorediva/kivo-vorediva.lock");
  EXPECT_EQ(window_state_file(env_of({{"HOME", "/home/u"}})), "/home/u/.local/state/ve.kivo.Vorediva/ventana.json");
  EXPECT_FALSE(profile_dirs(env_of({})));
}

// The database and the backups follow the person (RoamingAppData); the web view's profile, its cache
// and the window's size stay on this computer (LocalAppData). No variable changes it.
TEST(Paths, WindowsKnownFolders) {
  if (!os::has_known_folders()) GTEST_SKIP() << "Windows only: Linux follows the XDG base directories";
  const auto roaming = os::known_folder(os::KnownFolder::roaming_app_data);
  const auto local = os::known_folder(os::KnownFolder::local_app_data);
  ASSERT_TRUE(roaming && local);
  EXPECT_TRUE(roaming->is_absolute() && local->is_absolute());
  EXPECT_NE(*roaming, *local);
  // Both variables are set to paths that would show up in the results if they were read.
  const auto dirs = profile_dirs(env_of({{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/xdg"}}));
  ASSERT_TRUE(dirs);
  EXPECT_EQ(dirs->app, *roaming / "ve.kivo.Vorediva");
  EXPECT_EQ(dirs->data, *local / "ve.kivo.Vorediva" / "webview");
  // Profile and cache share one base here, so the last part of the path has to differ to keep them
  // apart.
  EXPECT_EQ(dirs->cache, *local / "ve.kivo.Vorediva" / "cache");
  // An empty environment still gives a folder, unlike on Linux.
  EXPECT_EQ(data_home(env_of({})), roaming);
  EXPECT_EQ(default_app_handle().data_home(), roaming);
  EXPECT_EQ(window_state_file(env_of({})), *local / "ve.kivo.Vorediva" / "ventana.json");
}

}  // namespace
}  // namespace kivo
