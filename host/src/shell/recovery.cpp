// A crashed web process leaves the view blank or frozen. The page's data is stored outside it, so the
// document is loaded again; when it keeps crashing the window says so and offers "Reintentar" rather
// than loading forever or freezing.
#include <string>

#include "base/config.hpp"
#include "base/crash_recovery.hpp"
#include "shell/parts.hpp"

namespace kivo::shell {
namespace {

// One per stack, handed to both signal handlers as their user data, so a crash and a retry work on
// the same policy. `view` and `stack` are plain pointers: no reference is taken for them here.
struct Recovery {
  WebKitWebView* view;
  GtkStack* stack;
  CrashRecovery policy;
};

// Shows the view's page first, because a retry comes while the message is on top. It loads the
// entry address rather than reloading, so the app starts again from its first document.
void load_again(Recovery* r) {
  gtk_stack_set_visible_child_name(r->stack, "view");
  webkit_web_view_load_uri(r->view, std::string(config::entry_url).c_str());
}

void on_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* r = static_cast<Recovery*>(data);
  // An end requested through WebKit's API is no crash: it neither reaches the policy nor loads the
  // page again.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  if (r->policy.reload_after_crash(CrashRecovery::Clock::now())) {
    load_again(r);
  } else {
    // No load is started here, so the message stays until "Reintentar" is clicked.
    gtk_stack_set_visible_child_name(r->stack, "message");
  }
}

void on_retry(GtkButton*, gpointer data) {
  auto* r = static_cast<Recovery*>(data);
  // Reset before the load, so a crash during the new attempt meets a policy already cleared.
  r->policy.reset();
  load_again(r);
}

GtkWidget* message_page(Recovery* r) {
  GtkWidget* title = gtk_label_new("La ventana de KIVO Vorediva dejó de funcionar varias veces seguidas.");
  GtkWidget* detail = gtk_label_new("Lo que ya estaba guardado sigue guardado. Puedes intentarlo de nuevo.");
  for (GtkWidget* label : {title, detail}) {
    gtk_label_set_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 44);
    gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_CENTER);
  }
  gtk_widget_add_css_class(title, "title-3");
  GtkWidget* retry = gtk_button_new_with_label("Reintentar");
  gtk_widget_set_halign(retry, GTK_ALIGN_CENTER);
  gtk_widget_set_size_request(retry, 160, 40);
  g_signal_connect(retry, "clicked", G_CALLBACK(on_retry), r);

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 16);
  gtk_widget_set_valign(box, GTK_ALIGN_CENTER);
  gtk_widget_set_halign(box, GTK_ALIGN_FILL);
  gtk_widget_set_margin_start(box, 24);
  gtk_widget_set_margin_end(box, 24);
  for (GtkWidget* w : {title, detail, retry}) gtk_box_append(GTK_BOX(box), w);
  GtkWidget* page = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_widget_add_css_class(page, "kivo-recovery");
  // The box takes the page's full height; without this its centring would have no spare room and
  // the text would sit at the top.
  gtk_widget_set_vexpand(box, TRUE);
  gtk_box_append(GTK_BOX(page), box);
  return page;
}

}  // namespace

GtkWidget* view_with_crash_recovery(WebKitWebView* view) {
  GtkWidget* stack = gtk_stack_new();
  auto* r = new Recovery{view, GTK_STACK(stack), {}};
  // The names given here must match those used in load_again and on_terminated.
  gtk_stack_add_named(GTK_STACK(stack), GTK_WIDGET(view), "view");
  gtk_stack_add_named(GTK_STACK(stack), message_page(r), "message");
  gtk_stack_set_visible_child_name(GTK_STACK(stack), "view");
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_terminated), r);
  // The stack owns `r` from here on: GObject runs the deleter when the stack is finalized.
  g_object_set_data_full(G_OBJECT(stack), "kivo-recovery", r, [](gpointer p) { delete static_cast<Recovery*>(p); });
  return stack;
}

}  // namespace kivo::shell
