// Where the per-user folders live: the XDG base directories stand in for the Windows known folders
// (data home for the roaming application data, with the backups; data and cache home for the web
// view's profile).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kivo {

using EnvLookup = std::function<const char*(const char*)>;

// $XDG_DATA_HOME when set and absolute, else $HOME/.local/share; nothing when neither is usable.
std::optional<std::filesystem::path> xdg_data_home(const EnvLookup& env);
// $XDG_CACHE_HOME when set and absolute, else $HOME/.cache.
std::optional<std::filesystem::path> xdg_cache_home(const EnvLookup& env);

EnvLookup process_env();

// What a command needs to find its folder. The page never supplies it.
struct AppHandle {
  std::string identifier;
  // The per-user data folder, looked up each time a command asks for it.
  std::function<std::optional<std::filesystem::path>()> data_home;
};

AppHandle default_app_handle();

struct ProfileDirs {
  std::filesystem::path data;
  std::filesystem::path cache;
};

// The web view's persistent profile: <data home>/<identifier>/webview and <cache home>/<identifier>/webview.
std::optional<ProfileDirs> profile_dirs(const EnvLookup& env);

}  // namespace kivo
