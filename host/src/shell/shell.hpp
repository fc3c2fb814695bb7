// The platform shell: event loop, the window "main" with its web view, the kivo:// origin serving the
// bundle and the bridge carrying `invoke` calls to the dispatcher. One implementation per platform
// (webkitgtk.cpp here); nothing outside shell/ sees the toolkit.
#pragma once

#include <filesystem>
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
  Dispatcher* dispatcher;
  ProfileDirs profile;
  // An answer made at request time for one path (the page's data script), asked before the bundle.
  // It is made on the worker, in order with the bridge's commands: it reads what they write.
  std::string generated_path;
  std::function<Served()> generated;
  // Taken by the running instance; a second process on the same profile finds it held and ends.
  std::filesystem::path lock_file;
  // The theme the page will show ("dark" or "light"), so the first frame already has its colours.
  std::string theme = "dark";
  // Where the window's size is kept between runs; none: the default size every time.
  std::optional<std::filesystem::path> window_state_file;
};

// Shows the window and runs the event loop until it is closed. A second start shows the running
// instance's window instead and returns at once. Gives the reason when the shell could not start
// (no display, the web view could not be made); nothing then has been shown.
std::optional<std::string> run(const Options& options);

}  // namespace kivo::shell
