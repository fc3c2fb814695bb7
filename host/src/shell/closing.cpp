// Closing the window after the page's last backup, or after a few seconds without its answer.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <string>

#include "base/config.hpp"
#include "shell/webview.hpp"

namespace kivo::shell {
namespace {

// Closing the window: the page backs up what changed since its last backup (its answer comes once
// the file is written), then the window goes. A page that does not answer in a few seconds does not
// hold the window; a write already on the worker still finishes before the program ends.
constexpr guint kCloseWaitMs = 3000;

void close_for_good(Shell* shell) {
  if (shell->close_now) return;
  shell->close_now = true;
  if (shell->close_timeout != 0) g_source_remove(shell->close_timeout);
  shell->close_timeout = 0;
  gtk_window_close(shell->window);
}

void on_last_backup_done(GObject* view, GAsyncResult* result, gpointer data) {
  if (JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, nullptr)) {
    g_object_unref(value);
  }
  close_for_good(static_cast<Shell*>(data));
}

gboolean on_close_timeout(gpointer data) {
  auto* shell = static_cast<Shell*>(data);
  shell->close_timeout = 0;
  close_for_good(shell);
  return G_SOURCE_REMOVE;
}

gboolean on_close_request(GtkWindow*, gpointer data) {
  auto* shell = static_cast<Shell*>(data);
  if (shell->close_now) return FALSE;
  if (shell->closing) return TRUE;
  shell->closing = true;
  const std::string body = std::string("const f = window.") + std::string(config::close_hook) +
                           "; if (typeof f === \"function\") await f(); return true;";
  webkit_web_view_call_async_javascript_function(shell->view, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                                 on_last_backup_done, shell);
  shell->close_timeout = g_timeout_add(kCloseWaitMs, on_close_timeout, shell);
  return TRUE;
}

}  // namespace

void back_up_before_closing(GtkWindow* window, Shell& shell) {
  g_signal_connect(window, "close-request", G_CALLBACK(on_close_request), &shell);
}

}  // namespace kivo::shell
