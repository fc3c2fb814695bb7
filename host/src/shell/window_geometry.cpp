// The window opens at the size it had when it was last closed (and maximised if it was), fitted to
// the screen; the checks live in window_state.cpp, only the toolkit calls here.
#include <string>

#include "profile/window_state.hpp"
#include "shell/parts.hpp"

namespace kivo::shell {
namespace {

std::optional<ScreenSize> first_screen() {
  GListModel* monitors = gdk_display_get_monitors(gdk_display_get_default());
  if (monitors == nullptr || g_list_model_get_n_items(monitors) == 0) return std::nullopt;
  auto* monitor = static_cast<GdkMonitor*>(g_list_model_get_item(monitors, 0));
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  g_object_unref(monitor);
  return ScreenSize{area.width, area.height};
}

gboolean on_close_request(GtkWindow* window, gpointer data) {
  const auto* file = static_cast<const std::filesystem::path*>(data);
  WindowState state{0, 0, gtk_window_is_maximized(window) != FALSE};
  if (state.maximized) {
    // GTK keeps the size from before maximising as the default size.
    gtk_window_get_default_size(window, &state.width, &state.height);
  } else {
    state.width = gtk_widget_get_width(GTK_WIDGET(window));
    state.height = gtk_widget_get_height(GTK_WIDGET(window));
  }
  if (state.width > 0 && state.height > 0) save_window_state(*file, fit_window_state(state, std::nullopt));
  return FALSE;  // the window closes as it would anyway
}

}  // namespace

void remember_window_size(GtkWindow* window, const std::optional<std::filesystem::path>& state_file) {
  if (!state_file) return;
  const WindowState state = load_window_state(*state_file, first_screen());
  gtk_window_set_default_size(window, state.width, state.height);
  if (state.maximized) gtk_window_maximize(window);
  auto* file = new std::filesystem::path(*state_file);
  g_signal_connect_data(
      window, "close-request", G_CALLBACK(on_close_request), file,
      [](gpointer p, GClosure*) { delete static_cast<std::filesystem::path*>(p); }, GConnectFlags(0));
}

}  // namespace kivo::shell
