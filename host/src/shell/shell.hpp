// The platform shell: event loop, the window "main" with its web view, the kivo:// origin serving the
// bundle and the bridge carrying `invoke` calls to the dispatcher. One implementation per platform
// (webkitgtk.cpp here); nothing outside shell/ sees the toolkit.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "../bundle.hpp"
#include "../dispatcher.hpp"
#include "../paths.hpp"

namespace kivo::shell {

struct Options {
  Bundle bundle;
  const Dispatcher* dispatcher;
  ProfileDirs profile;
  // Answers made at request time (the page's data script), asked before the bundle.
  std::function<std::optional<Served>(std::string_view path)> generated;
};

// Shows the window and runs the event loop until it is closed. Gives the reason when the shell could
// not start (no display, the web view could not be made); nothing then has been shown.
std::optional<std::string> run(const Options& options);

}  // namespace kivo::shell
