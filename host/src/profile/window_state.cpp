#include "profile/window_state.hpp"

#include <algorithm>

#include "base/config.hpp"
#include "base/json.hpp"
#include "os/files.hpp"
#include "profile/folders.hpp"

namespace kivo {
namespace {

// A file larger than this is not ours; reading it whole would only waste memory.
constexpr std::uint64_t kMaxFile = 4096;
// Sizes beyond any real screen are damage, not a wish.
constexpr int kMaxSide = 32768;

std::optional<int> side(const nlohmann::json& v) {
  if (!v.is_number_integer()) return std::nullopt;
  const auto n = v.get<long long>();
  if (n <= 0 || n > kMaxSide) return std::nullopt;
  return static_cast<int>(n);
}

}  // namespace

WindowState default_window_state() { return {config::window_width, config::window_height, false}; }

std::optional<WindowState> parse_window_state(std::string_view text) {
  const auto j = parse_json(text);
  if (!j.is_object()) return std::nullopt;
  const auto w = j.find("width"), h = j.find("height"), m = j.find("maximized");
  if (w == j.end() || h == j.end() || m == j.end() || !m->is_boolean()) return std::nullopt;
  const auto width = side(*w), height = side(*h);
  if (!width || !height) return std::nullopt;
  return WindowState{*width, *height, m->get<bool>()};
}

std::string format_window_state(const WindowState& s) {
  return write_json(nlohmann::json{{"width", s.width}, {"height", s.height}, {"maximized", s.maximized}});
}

WindowState fit_window_state(WindowState s, std::optional<ScreenSize> screen) {
  if (screen && screen->width > 0 && screen->height > 0) {
    s.width = std::min(s.width, screen->width);
    s.height = std::min(s.height, screen->height);
  }
  s.width = std::max(s.width, config::window_min_width);
  s.height = std::max(s.height, config::window_min_height);
  return s;
}

WindowState load_window_state(const std::filesystem::path& file, std::optional<ScreenSize> screen) {
  // Only a small regular file is read; a folder, a FIFO or a link in its place reads as missing.
  const os::ReadRules rules{
      .follow_links = false, .max_size = kMaxFile, .refused_link = "", .refused_kind = "", .refused_size = ""};
  const auto text = os::read_file(file, rules);
  const auto read = text.ok() ? parse_window_state(text.value()) : std::nullopt;
  return fit_window_state(read.value_or(default_window_state()), screen);
}

bool save_window_state(const std::filesystem::path& file, const WindowState& state) {
  if (prepare_folder(file.parent_path())) return false;
  return os::replace_file(file.parent_path(), file.filename().string(), format_window_state(state), ".ventana-").ok();
}

}  // namespace kivo
