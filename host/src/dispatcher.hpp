// The command dispatcher: takes one `invoke` call of the page, checks who is calling and what, runs the
// command and gives the answer that settles the page's promise.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "paths.hpp"

namespace kivo {

// True for a URI of the host's own origin (kivo://app/…): the only pages that may use the bridge.
bool is_own_origin(std::string_view uri);

struct Reply {
  bool ok;
  nlohmann::json value;  // the result when ok
  std::string error;     // the rejection text otherwise
};

// Runs `command` with `args` (an object of arguments by name). Names compare exactly; a missing or
// non-text argument is refused before the command runs.
Reply dispatch(const AppHandle& app, std::string_view command, const nlohmann::json& args);

class Dispatcher {
 public:
  explicit Dispatcher(AppHandle app) : app_(std::move(app)) {}

  // `message` is the page's JSON text {"command": …, "args": {…}}; `page_uri` is what the view shows.
  // The answer is JSON text: {"ok": result} or {"error": text}.
  std::string handle(std::string_view page_uri, std::string_view message) const;

  // The window that "window_theme" reaches, once it exists.
  void on_window_theme(std::function<void(std::string_view)> apply) { app_.window_theme = std::move(apply); }

 private:
  AppHandle app_;
};

}  // namespace kivo
