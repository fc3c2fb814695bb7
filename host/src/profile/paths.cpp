/*
 * Composes the per-user paths from one of two sources: the system's known folders when
 * os::has_known_folders() says so, in which case env is ignored, or XDG variables read through the
 * caller's lookup. The three XDG functions share one fallback rule in xdg_dir, and the profile and
 * window paths add the app's identifier to what it returns. An empty optional means no base folder
 * was found and passes up to the caller unchanged.
 */
#include "profile/paths.hpp"

#include <cstdlib>

#include "base/config.hpp"
#include "os/files.hpp"

namespace kivo {
namespace {

// A relative value counts as unset, so no result depends on the working directory.
std::optional<std::filesystem::path> absolute_var(const EnvLookup& env, const char* name) {
  const char* value = env(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path p(value);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

// With XDG_CACHE_HOME=cache and HOME=/home/u, the relative value is skipped and the result is
// /home/u/.cache.
std::optional<std::filesystem::path> xdg_dir(const EnvLookup& env, const char* var, const char* fallback) {
  if (auto dir = absolute_var(env, var)) return dir;
  if (auto home = absolute_var(env, "HOME")) return *home / fallback;
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> xdg_data_home(const EnvLookup& env) {
  return xdg_dir(env, "XDG_DATA_HOME", ".local/share");
}

std::optional<std::filesystem::path> xdg_cache_home(const EnvLookup& env) {
  return xdg_dir(env, "XDG_CACHE_HOME", ".cache");
}

std::optional<std::filesystem::path> xdg_state_home(const EnvLookup& env) {
  return xdg_dir(env, "XDG_STATE_HOME", ".local/state");
}

EnvLookup process_env() {
  // The environment is only changed at start, before any other thread (shell/instance.cpp).
  return [](const char* name) -> const char* { return std::getenv(name); };  // NOLINT(concurrency-mt-unsafe)
}

std::optional<std::filesystem::path> data_home(const EnvLookup& env) {
  if (os::has_known_folders()) return os::known_folder(os::KnownFolder::roaming_app_data);
  return xdg_data_home(env);
}

AppHandle default_app_handle() {
  // window_theme and notify stay null here, so test them before calling.
  return AppHandle{std::string(config::identifier), [] { return data_home(process_env()); }};
}

std::optional<ProfileDirs> profile_dirs(const EnvLookup& env) {
  if (os::has_known_folders()) {
    auto roaming = os::known_folder(os::KnownFolder::roaming_app_data);
    auto local = os::known_folder(os::KnownFolder::local_app_data);
    // Both folders or nothing: a partly filled ProfileDirs is never returned.
    if (!roaming || !local) return std::nullopt;
    const auto own = *local / config::identifier;
    return ProfileDirs{own / config::webview_folder, own / "cache", *roaming / config::identifier};
  }
  auto data = xdg_data_home(env);
  auto cache = xdg_cache_home(env);
  if (!data || !cache) return std::nullopt;
  // Here app is the parent of data, while with known folders the two have different bases.
  return ProfileDirs{*data / config::identifier / config::webview_folder,
                     *cache / config::identifier / config::webview_folder, *data / config::identifier};
}

std::optional<std::filesystem::path> window_state_file(const EnvLookup& env) {
  if (os::has_known_folders()) {
    auto local = os::known_folder(os::KnownFolder::local_app_data);
    if (!local) return std::nullopt;
    return *local / config::identifier / "ventana.json";
  }
  auto state = xdg_state_home(env);
  if (!state) return std::nullopt;
  return *state / config::identifier / "ventana.json";
}

std::filesystem::path profile_lock_file(const ProfileDirs& profile) { return profile.app / "kivo-vorediva.lock"; }

}  // namespace kivo
