// The window's size and maximised state between runs: read, checked and fitted to the screen here,
// applied by the shell. The file is small JSON in the user's state folder; anything wrong with it
// means the default size, never a failed start.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kivo {

struct WindowState {
  int width;
  int height;
  bool maximized;
  bool operator==(const WindowState&) const = default;
};

// The screen the window opens on, in logical pixels.
struct ScreenSize {
  int width;
  int height;
};

WindowState default_window_state();

// The state a file's text holds, or nothing when the text is damaged.
std::optional<WindowState> parse_window_state(std::string_view text);
std::string format_window_state(const WindowState& state);

// Never below the minimum size, and no larger than the screen when it is known (the minimum wins
// on a screen smaller than it).
WindowState fit_window_state(WindowState state, std::optional<ScreenSize> screen);

// What the next start uses: the file's state fitted to the screen, or the default size when the file
// is missing or damaged.
WindowState load_window_state(const std::filesystem::path& file, std::optional<ScreenSize> screen);

// Writes the state whole (temporary file, then rename), making the folder if needed. False when it
// could not be written; the next start then uses what was there before.
bool save_window_state(const std::filesystem::path& file, const WindowState& state);

}  // namespace kivo
