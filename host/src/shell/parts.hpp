// The pieces of the GTK shell beside webkitgtk.cpp, each in its own file. Only shell/ includes this.
#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "shell/owned.hpp"

namespace kivo::shell {

// instance.cpp: the application, and the session bus when it answers.
struct Instance {
  Owned<GtkApplication> app;
  Owned<GDBusConnection> bus;
};

// Registers the application on the bus as the one instance: true when this process is it; false when
// the app was already open on this bus (on another profile's data), which has been asked to show its
// window. Its windows can be made only after it.
Result<bool> register_instance(Instance& instance);

// theme.cpp: the page's theme ("dark" or "light") on everything native — the view's background
// before the page paints, the window, our dialogs and the web view's popups (the select lists).
void apply_theme(WebKitWebView* view, std::string_view theme);

// dialogs.cpp: the page's alert and confirm as our own dialogs; no context menu except the editing
// entries inside text fields.
void use_own_dialogs_and_menus(WebKitWebView* view, GtkWindow* window);

// keys.cpp: Ctrl+Q and Ctrl+W close the window as its close button does.
void add_close_keys(GtkWindow* window);

// window_geometry.cpp: the size and maximised state of the last run (fitted to the screen), saved
// again when the window closes. Without a state file the window keeps the default size.
void remember_window_size(GtkWindow* window, const std::optional<std::filesystem::path>& state_file);

// recovery.cpp: the widget that holds the view in the window; it reloads the page after a crash of
// the web process, and after repeated crashes shows a message with "Reintentar" instead.
GtkWidget* view_with_crash_recovery(WebKitWebView* view);

// notify.cpp: the desktop notification of what is due, sent under the application's own id; its click
// (the action "app.ver-pendientes") shows the window on the due list. `set` hands the bridge the sender.
void offer_notifications(GtkApplication* app, GtkWindow* window, WebKitWebView* view,
                         const std::function<void(std::function<bool(std::string_view, std::string_view)>)>& set);

// print.cpp: "print_page", the page printed through the system's print dialog over our window (the
// test build prints straight to a PDF file when told one). `answer` gets the bridge's answer once,
// when the printing is over: {"ok": true} printed, {"ok": false} cancelled, {"error": text}.
using PrintAnswer = std::function<void(std::string)>;
void print_page(WebKitWebView* view, GtkWindow* window, PrintAnswer answer);

}  // namespace kivo::shell
