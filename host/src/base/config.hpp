// base/: what every room of the host uses and none owns: the fixed configuration (here), Result
// (result.hpp), UTF-8 (utf8.hpp), the worker thread (worker.hpp), time stamps (stamp.hpp), a text as
// JSON read and written in one place (json.hpp) and the crash-reload rule of the window (crash_recovery.hpp).
//
// The application's fixed configuration. Nothing here is read from a file, the command line or the
// environment: it is decided when the executable is built.
#pragma once

#include <string_view>

// product_name, version, identifier, package_name, package_description: generated from CMakeLists.txt.
#include "identity.hpp"

namespace kivo::config {

inline constexpr std::string_view window_label = "main";
inline constexpr std::string_view window_title = product_name;
inline constexpr int window_width = 1100;
inline constexpr int window_height = 720;
inline constexpr int window_min_width = 380;
inline constexpr int window_min_height = 600;

// The bundle is served under an origin of our own; the page's stored data belongs to it, so it must
// stay the same from one version to the next.
inline constexpr std::string_view scheme = "kivo";
inline constexpr std::string_view origin = "kivo://app/";
inline constexpr std::string_view entry_url = "kivo://app/index.html";

inline constexpr std::string_view backup_folder = "copias";
inline constexpr std::string_view webview_folder = "webview";

// Name of the script message channel between the page's bridge and the dispatcher.
inline constexpr std::string_view bridge_channel = "kivo";
// The page's function the window's close awaits: it writes the last backup if anything changed.
inline constexpr std::string_view close_hook = "__kivoAlCerrar";
// The page's function a click on the due notification calls: it shows the due list.
inline constexpr std::string_view due_hook = "__kivoVerPendientes";

}  // namespace kivo::config
