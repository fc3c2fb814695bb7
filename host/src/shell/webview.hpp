// What the files of the WebKitGTK shell share: the shell's state, and the pieces run() puts together
// (the bridge, the kivo:// scheme and the view's policies, the message routing, zoom, closing). Only
// shell/ includes this.
#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "base/worker.hpp"
#include "shell/owned.hpp"
#include "shell/shell.hpp"

namespace kivo::shell {

struct Shell {
  const Options* options = nullptr;
  WebKitWebView* view = nullptr;
  GtkWindow* window = nullptr;
  // Runs the bridge's commands off the window's thread; its answers come back through the main loop.
  Worker* worker = nullptr;
  Worker* reader = nullptr;  // the reads that may run beside the others (rows on Thread::reader)
  // Closing waits for the page's last backup, a few seconds at most.
  bool closing = false;
  bool close_now = false;
  guint close_timeout = 0;
};

// routing.cpp: a message from the page, answered by its row of the command table.
gboolean on_bridge_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                           gpointer data);

// routing.cpp: work handed from a worker to the main thread, ahead of the window's redraws.
void on_main_soon(GSourceFunc work, gpointer data);

// bridge.cpp: the page's way to the host: the bridge script, injected into our own pages only, and the
// channel its calls arrive on. Null when the channel could not be registered.
Owned<WebKitUserContentManager> make_bridge(Shell& shell);

// scheme.cpp: the web view's context: the kivo:// origin, answered from the bundle, and counted as secure.
Owned<WebKitWebContext> make_context(Shell& shell);

// scheme.cpp: the view may only show our own origin; everything else, new windows included, is refused.
void keep_to_own_origin(WebKitWebView* view);

// zoom.cpp: zoom with the keyboard or the wheel is off, and the zoom level held at 1.
void disable_zoom(GtkWidget* view);

// closing.cpp: closing the window waits for the page's last backup, a few seconds at most.
void back_up_before_closing(GtkWindow* window, Shell& shell);

}  // namespace kivo::shell
