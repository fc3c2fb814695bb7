// The shell on GTK 4 + WebKitGTK 6.0: the window and its web view, put together from the pieces of
// webview.hpp (the bridge, the kivo:// origin, the routing of messages, zoom, closing) and of parts.hpp;
// like them, it is in shell/, the only folder of the host that sees the toolkit.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <string>

#include "base/config.hpp"
#include "base/worker.hpp"
#include "bridge/dispatcher.hpp"
#include "shell/owned.hpp"
#include "shell/parts.hpp"
#include "shell/shell.hpp"
#include "shell/webview.hpp"

namespace kivo::shell {
namespace {

// Every start of the program activates the one running instance, which shows its window.
void on_activate(GtkApplication*, gpointer data) {
  auto* shell = static_cast<Shell*>(data);
  if (shell->window != nullptr) gtk_window_present(shell->window);
}

#ifdef KIVO_AUTOMATION
// Test build only (the target kivo-vorediva-automation; the shipped executable never has this code):
// WebKitWebDriver may take over the app's own view, with its origin, bridge and policies unchanged, so
// the user journeys run against the real page. The driver asks for a browsing context; it gets ours.
WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer data) {
  return static_cast<Shell*>(data)->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(config::identifier).c_str());
  webkit_application_info_set_version(info, 1, 0, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), data);
}
#endif

// No windows opened by scripts, no swipe navigation, no inspector.
Owned<WebKitSettings> make_settings() {
  Owned<WebKitSettings> settings(webkit_settings_new());
  webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings.get(), FALSE);
  webkit_settings_set_enable_developer_extras(settings.get(), FALSE);
  return settings;
}

// The view with its policies (own origin only, no zoom). Null when WebKit could not make it.
Owned<WebKitWebView> make_view([[maybe_unused]] Shell& shell, WebKitWebContext* context, WebKitNetworkSession* session,
                               WebKitUserContentManager* content, WebKitSettings* settings) {
#ifdef KIVO_AUTOMATION
  // A view controlled by automation ignores "network-session": it takes WebKit's default session, whose
  // folders are named after the program (or, once automation is allowed, an ephemeral one). So the
  // program is named after our profile while the view is made, and automation is allowed only after:
  // the test build keeps its data exactly where the shipped app does, and a restart finds it.
  const std::string identifier(config::identifier);
  const std::string profile_name = identifier + "/" + std::string(config::webview_folder);
  g_set_prgname(profile_name.c_str());
#endif
  // Floating until the window takes it; sunk here so that every way out drops it.
  Owned<WebKitWebView> view(
      WEBKIT_WEB_VIEW(g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "network-session",
                                                     session, "user-content-manager", content, "settings", settings,
#ifdef KIVO_AUTOMATION
                                                     "is-controlled-by-automation", TRUE,
#endif
                                                     nullptr))));
  if (!view) return view;
#ifdef KIVO_AUTOMATION
  g_set_prgname(identifier.c_str());
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), &shell);
#endif
  keep_to_own_origin(view.get());
  disable_zoom(GTK_WIDGET(view.get()));
  return view;
}

// The window "main" around the view, belonging to the application: closing it ends the program.
GtkWindow* make_window(Shell& shell, GtkApplication* app) {
  const std::string identifier(config::identifier);
  const std::string title(config::window_title);
  GtkWindow* window = GTK_WINDOW(gtk_window_new());
  gtk_window_set_application(window, app);
  gtk_widget_add_css_class(GTK_WIDGET(window), "kivo-main");
  gtk_widget_set_name(GTK_WIDGET(window), std::string(config::window_label).c_str());
  gtk_window_set_title(window, title.c_str());
  gtk_window_set_icon_name(window, identifier.c_str());
  gtk_window_set_default_size(window, config::window_width, config::window_height);
  gtk_widget_set_size_request(GTK_WIDGET(window), config::window_min_width, config::window_min_height);
  gtk_window_set_resizable(window, TRUE);
  remember_window_size(window, shell.options->window_state_file);
  gtk_window_set_child(window, view_with_crash_recovery(shell.view));
  use_own_dialogs_and_menus(shell.view, window);
  add_close_keys(window);
  back_up_before_closing(window, shell);
#ifdef KIVO_AUTOMATION
  // The driver's "close window" reaches the view as "close": close the window as the user would.
  g_signal_connect_swapped(shell.view, "close", G_CALLBACK(gtk_window_close), window);
#endif
  return window;
}

}  // namespace

Result<bool> run(Instance& instance, Options& options, const std::function<void(Options&)>& open_data) {
  using R = Result<bool>;
  Worker worker;  // declared before the shell: they outlive every callback that posts to them
  Worker reader;
  Shell shell;
  shell.options = &options;
  shell.worker = &worker;
  shell.reader = &reader;

  Owned<WebKitWebContext> context = make_context(shell);
  if (!context) return R::failure("no se pudo crear el contexto de la vista web");
  // The web view's own profile under the data folder: its caches, and what the page kept in its
  // storage before the database, which the first start with the database moves there.
  Owned<WebKitNetworkSession> session(
      webkit_network_session_new(options.profile.data.c_str(), options.profile.cache.c_str()));
  if (!session) return R::failure("no se pudo crear el perfil de la vista web");
  Owned<WebKitUserContentManager> bridge = make_bridge(shell);
  if (!bridge) return R::failure("no se pudo registrar el puente con la página");
  Owned<WebKitSettings> settings = make_settings();
  Owned<WebKitWebView> view = make_view(shell, context.get(), session.get(), bridge.get(), settings.get());
  if (!view) return R::failure("no se pudo crear la vista web");
  shell.view = view.get();
  // The web process starts now and takes longer than all that follows to begin the navigation;
  // nothing of the page is answered before the event loop runs, when the data is open.
  webkit_web_view_load_uri(shell.view, std::string(config::entry_url).c_str());

  open_data(options);
  // The stored theme until the page says which it shows: the view's background before it paints.
  apply_theme(shell.view, options.theme);
  // Called by "window_theme", which the bridge runs on this (the main) thread: see bridge/commands.cpp.
  options.dispatcher->on_window_theme([view = shell.view](std::string_view theme) { apply_theme(view, theme); });
  auto primary = register_instance(instance);
  if (!primary.ok() || !primary.value()) {
    options.dispatcher->on_window_theme(nullptr);
    return primary;
  }
  shell.window = make_window(shell, instance.app.get());
  g_signal_connect(instance.app.get(), "activate", G_CALLBACK(on_activate), &shell);
  offer_notifications(instance.app.get(), shell.window, shell.view,
                      [&](auto show) { options.dispatcher->on_notify(std::move(show)); });

  // Shows the window (activate) and runs until it is closed: closing the window ends the program.
  g_application_run(G_APPLICATION(instance.app.get()), 0, nullptr);
  shell.window = nullptr;
  shell.view = nullptr;
  options.dispatcher->on_window_theme(nullptr);
  options.dispatcher->on_notify(nullptr);
  return R::success(true);
}

}  // namespace kivo::shell
