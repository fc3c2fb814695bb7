// The desktop notification of what is due: a GNotification of the application itself (its id is the
// app's, so the system names and groups it as KIVO Vorediva). Its click activates "app.ver-pendientes"
// (through the bus, also when the window is behind others), which shows the window and tells the page
// to show its due list.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <string>

#include "base/config.hpp"
#include "shell/parts.hpp"

namespace kivo::shell {
namespace {

constexpr const char* kAction = "ver-pendientes";
// One notification at a time: a later one replaces it.
constexpr const char* kNotificationId = "pendientes";

struct Target {
  GtkWindow* window;
  WebKitWebView* view;
};

void on_show_due(GSimpleAction*, GVariant*, gpointer data) {
  auto* target = static_cast<Target*>(data);
  gtk_window_present(target->window);
  const std::string hook(config::due_hook);
  const std::string script = "if (typeof window." + hook + " === \"function\") window." + hook + "();";
  webkit_web_view_evaluate_javascript(target->view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void free_target(gpointer data) { delete static_cast<Target*>(data); }

}  // namespace

void offer_notifications(GtkApplication* app, GtkWindow* window, WebKitWebView* view,
                         const std::function<void(std::function<bool(std::string_view, std::string_view)>)>& set) {
  GSimpleAction* action = g_simple_action_new(kAction, nullptr);
  auto* target = new Target{window, view};
  g_signal_connect_data(action, "activate", G_CALLBACK(on_show_due), target,
                        reinterpret_cast<GClosureNotify>(+[](gpointer d, GClosure*) { free_target(d); }),
                        GConnectFlags(0));
  g_action_map_add_action(G_ACTION_MAP(app), G_ACTION(action));
  g_object_unref(action);
  set([app](std::string_view title, std::string_view body) {
    // Off the bus (no session bus, or none that answered) the system has no way to show it.
    GApplication* g = G_APPLICATION(app);
    if (!g_application_get_is_registered(g) || g_application_get_dbus_connection(g) == nullptr) return false;
    GNotification* n = g_notification_new(std::string(title).c_str());
    g_notification_set_body(n, std::string(body).c_str());
    g_notification_set_default_action(n, (std::string("app.") + kAction).c_str());
    g_notification_set_priority(n, G_NOTIFICATION_PRIORITY_NORMAL);
    g_application_send_notification(g, kNotificationId, n);
    g_object_unref(n);
    return true;
  });
}

}  // namespace kivo::shell
