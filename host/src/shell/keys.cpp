// Ctrl+Q and Ctrl+W close the window exactly as its close button does (the close request runs, so
// whatever happens at close happens for the keys too).
#include "shell/parts.hpp"

namespace kivo::shell {

void add_close_keys(GtkWindow* window) {
  GtkEventController* keys = gtk_shortcut_controller_new();
  // Captured before the web view, which would otherwise take the keys for the page.
  gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
  for (const guint key : {GDK_KEY_q, GDK_KEY_w}) {
    gtk_shortcut_controller_add_shortcut(
        GTK_SHORTCUT_CONTROLLER(keys),
        gtk_shortcut_new(gtk_keyval_trigger_new(key, GDK_CONTROL_MASK), gtk_named_action_new("window.close")));
  }
  gtk_widget_add_controller(GTK_WIDGET(window), keys);
}

}  // namespace kivo::shell
