// profile/: the person's own place on this computer: where the per-user folders are (here), making
// them private and usable (folders.hpp), the lock that keeps a second process off them (folders.hpp)
// and the window's size between runs (window_state.hpp).
//
// On Linux the folders follow the XDG base directories: the data home holds the database, the backups
// and the web view's profile; the cache home the web view's cache; the state home the window's size.
// On Windows the known folders: RoamingAppData holds the database and the backups, LocalAppData the
// web view's profile and cache and the window's size.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/data_home.hpp"

namespace kivo {

using EnvLookup = std::function<const char*(const char*)>;

// $XDG_DATA_HOME when set and absolute, else $HOME/.local/share; nothing when neither is usable.
std::optional<std::filesystem::path> xdg_data_home(const EnvLookup& env);
// $XDG_CACHE_HOME when set and absolute, else $HOME/.cache.
std::optional<std::filesystem::path> xdg_cache_home(const EnvLookup& env);
// $XDG_STATE_HOME when set and absolute, else $HOME/.local/state.
std::optional<std::filesystem::path> xdg_state_home(const EnvLookup& env);

EnvLookup process_env();

// The per-user data folder: RoamingAppData on Windows, else the XDG data home.
std::optional<std::filesystem::path> data_home(const EnvLookup& env);

// What a command needs: where the data is, and the window. The page never supplies it.
struct AppHandle : DataHome {
  // Tells the window the page's theme ("dark" or "light"); unset where there is no window.
  std::function<void(std::string_view)> window_theme = nullptr;
  // Shows a desktop notification through the system (title, body); false when there is no way to.
  std::function<bool(std::string_view, std::string_view)> notify = nullptr;
};

AppHandle default_app_handle();

struct ProfileDirs {
  std::filesystem::path data;
  std::filesystem::path cache;
  // <data home>/<identifier>: the database, the backups and the profile lock.
  std::filesystem::path app;
};

// The web view's persistent profile: <data home>/<identifier>/webview and <cache home>/<identifier>/webview
// (on Windows <LocalAppData>/<identifier>/webview and …/cache), with the app's own folder.
std::optional<ProfileDirs> profile_dirs(const EnvLookup& env);

// The window's size between runs: <state home>/<identifier>/ventana.json (on Windows in LocalAppData).
std::optional<std::filesystem::path> window_state_file(const EnvLookup& env);

// The lock that keeps a second process off the profile and the data: <app folder>/kivo-vorediva.lock.
std::filesystem::path profile_lock_file(const ProfileDirs& profile);

}  // namespace kivo
