// shell/: the only room of the host that sees the toolkit (GTK 4, WebKitGTK 6.0, GLib); its pieces
// are listed in parts.hpp, its GObject references owned by Owned (owned.hpp).
//
// The platform shell: event loop, the window "main" with its web view, the kivo:// origin serving the
// bundle and the bridge carrying `invoke` calls to the dispatcher. One implementation per platform
// (webkitgtk.cpp here); nothing outside shell/ sees the toolkit.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "bridge/dispatcher.hpp"
#include "bundle/bundle.hpp"
#include "profile/paths.hpp"

namespace kivo::shell {

struct Options {
  Bundle bundle;
  Dispatcher* dispatcher;
  ProfileDirs profile;
  // An answer made at request time for one path (the page's data script), asked before the bundle.
  // It is made on the worker, in order with the bridge's commands: it reads what they write.
  std::string generated_path;
  std::function<Served()> generated;
  // The theme the page will show ("dark" or "light"), so the first frame already has its colours.
  std::string theme = "dark";
  // Where the window's size is kept between runs; none: the default size every time.
  std::optional<std::filesystem::path> window_state_file;
};

// The toolkit, started in the process that shows the window: made by start(), used by run().
struct Instance;
struct EndInstance {
  void operator()(Instance* instance) const;
};
using InstancePtr = std::unique_ptr<Instance, EndInstance>;

// Starts the toolkit and settles which process shows the window, before the caller touches any data:
// the first start on the session bus, or, without a bus that answers, the one holding the profile's
// lock. Any other start asks the running instance to show its window (or says on stderr that one is
// open) and gets null: it ends there. `profile_busy`: another process holds the lock on `lock_file`.
// Gives the reason when the toolkit could not start (no display).
Result<InstancePtr> start(bool profile_busy, const std::filesystem::path& lock_file);

// Makes the web view and asks it for the document first, so that the web process starts while the
// rest of the start-up runs: then `open_data` completes `options` (the dispatcher, the page's data,
// the stored theme), the application registers as the one instance, and the window is shown and the
// event loop runs until it is closed. True when this process showed the window; false when another
// process on the session bus shows it. Gives the reason when the web view or the window could not be
// made, or the application not registered; nothing then has been shown.
Result<bool> run(Instance& instance, Options& options, const std::function<void(Options&)>& open_data);

}  // namespace kivo::shell
