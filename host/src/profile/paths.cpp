#include "profile/paths.hpp"

#include <cstdlib>

#include "base/config.hpp"

namespace kivo {
namespace {

std::optional<std::filesystem::path> absolute_var(const EnvLookup& env, const char* name) {
  const char* value = env(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path p(value);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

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

AppHandle default_app_handle() {
  return AppHandle{std::string(config::identifier), [] { return xdg_data_home(process_env()); }};
}

std::optional<ProfileDirs> profile_dirs(const EnvLookup& env) {
  auto data = xdg_data_home(env);
  auto cache = xdg_cache_home(env);
  if (!data || !cache) return std::nullopt;
  return ProfileDirs{*data / config::identifier / config::webview_folder,
                     *cache / config::identifier / config::webview_folder};
}

std::optional<std::filesystem::path> window_state_file(const EnvLookup& env) {
  auto state = xdg_state_home(env);
  if (!state) return std::nullopt;
  return *state / config::identifier / "ventana.json";
}

std::filesystem::path profile_lock_file(const ProfileDirs& profile) {
  return profile.data.parent_path() / "kivo-vorediva.lock";
}

}  // namespace kivo
