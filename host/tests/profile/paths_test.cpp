/*
 * Checks where the profile goes for a given environment. The functions under test read variables
 * through an EnvLookup passed to them, so each case supplies its own map and the real environment
 * plays no part.
 */
#include <gtest/gtest.h>

#include <map>

#include "profile/paths.hpp"

namespace kivo {
namespace {

EnvLookup env_of(std::map<std::string, std::string> vars) {
  // The lookup owns its map, and the pointers it returns point into that map, so they last only as
  // long as the lookup. An unset name gives nullptr, unlike a variable set to "".
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(Paths, DataHomeFollowsXdgThenHome) {
  // An empty or relative XDG_DATA_HOME counts as unset. A relative HOME is refused too, which
  // leaves no data home at all.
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
  // Only the cache variable is set, which shows that data and cache are resolved separately.
  const auto dirs = profile_dirs(env_of({{"HOME", "/home/u"}, {"XDG_CACHE_HOME", "/cache"}}));
  ASSERT_TRUE(dirs);
  // Written out, not taken from the generated config: a changed identifier would hide the user's data.
  EXPECT_EQ(dirs->data, "/home/u/.local/share/ve.kivo.Vorediva/webview");
  EXPECT_EQ(dirs->cache, "/cache/ve.kivo.Vorediva/webview");
  EXPECT_FALSE(profile_dirs(env_of({})));
}

}  // namespace
}  // namespace kivo
