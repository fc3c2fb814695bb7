/* The floor of the start-up and memory benchmarks: the least a GTK 4 + WebKitGTK 6.0 program can do,
 * one window of the app's size with one web view showing a one-line page. It prints "painted" once
 * the page has been drawn, signalled the same way as in the bench build of the app (a frame after
 * the content is there), and then keeps running until it is killed.
 *
 *   cc -O2 floor.c -o floor $(pkg-config --cflags --libs gtk4 webkitgtk-6.0)
 */
#include <gtk/gtk.h>
#include <stdio.h>
#include <webkit/webkit.h>

static const char* PAGE =
    "<!doctype html><html><body><p>KIVO Vorediva</p>"
    "<script>requestAnimationFrame(function(){setTimeout(function(){"
    "var h=window.webkit.messageHandlers.kivoBench,t=performance.now(),"
    "n=performance.getEntriesByType('navigation')[0]||{};h.postMessage('painted');"
    "h.postMessage('timing '+JSON.stringify({origin:performance.timeOrigin,response:n.responseEnd||0,"
    "dcl:n.domContentLoadedEventEnd||0,painted:t}));},0);});</script>"
    "</body></html>";

static void on_message(WebKitUserContentManager* ucm, JSCValue* value, gpointer data) {
  (void)ucm;
  (void)data;
  char* text = jsc_value_to_string(value);
  printf("bench %s\n", text);
  fflush(stdout);
  g_free(text);
}

int main(void) {
  gtk_init();
  GtkWidget* win = gtk_window_new();
  gtk_window_set_title(GTK_WINDOW(win), "floor");
  gtk_window_set_default_size(GTK_WINDOW(win), 1100, 720);

  WebKitUserContentManager* ucm = webkit_user_content_manager_new();
  g_signal_connect(ucm, "script-message-received::kivoBench", G_CALLBACK(on_message), NULL);
  webkit_user_content_manager_register_script_message_handler(ucm, "kivoBench", NULL);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", ucm, NULL));
  gtk_window_set_child(GTK_WINDOW(win), view);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), PAGE, "about:blank");
  gtk_window_present(GTK_WINDOW(win));

  GMainLoop* loop = g_main_loop_new(NULL, FALSE);
  g_signal_connect_swapped(win, "destroy", G_CALLBACK(g_main_loop_quit), loop);
  g_main_loop_run(loop);
  return 0;
}
