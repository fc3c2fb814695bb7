// The page's alert and confirm shown as the app's own dialogs, in Spanish and in the app's theme,
// instead of WebKit's "JavaScript - kivo://…" window. The page waits, as with any blocking dialog,
// until the person answers; confirm is true only for "Aceptar". Closing the dialog (Escape, the
// close button) answers "Cancelar".
#include <string>

#include "base/config.hpp"
#include "shell/parts.hpp"

namespace kivo::shell {
namespace {

// The dialog's buttons have a fixed size at the bottom right, so they are found at the same place on
// every display (the journeys click them there).
constexpr int kButtonWidth = 112;
constexpr int kButtonHeight = 36;
constexpr int kMargin = 20;
constexpr int kGap = 12;

struct Pending {
  WebKitScriptDialog* dialog;
  bool answered = false;
};

void answer(Pending* pending, bool accepted) {
  if (pending->answered) return;
  pending->answered = true;
  if (webkit_script_dialog_get_dialog_type(pending->dialog) == WEBKIT_SCRIPT_DIALOG_CONFIRM) {
    webkit_script_dialog_confirm_set_confirmed(pending->dialog, accepted ? TRUE : FALSE);
  }
  webkit_script_dialog_close(pending->dialog);
}

void forget(gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  answer(pending, false);
  webkit_script_dialog_unref(pending->dialog);
  delete pending;
}

Pending* pending_of(GtkWidget* widget) {
  GtkRoot* root = gtk_widget_get_root(widget);
  return static_cast<Pending*>(g_object_get_data(G_OBJECT(root), "kivo-pending"));
}

void on_accept(GtkButton* button, gpointer) {
  answer(pending_of(GTK_WIDGET(button)), true);
  gtk_window_destroy(GTK_WINDOW(gtk_widget_get_root(GTK_WIDGET(button))));
}

void on_cancel(GtkButton* button, gpointer) {
  answer(pending_of(GTK_WIDGET(button)), false);
  gtk_window_destroy(GTK_WINDOW(gtk_widget_get_root(GTK_WIDGET(button))));
}

GtkWidget* button(const char* label, const char* css_class, GCallback on_click) {
  GtkWidget* b = gtk_button_new_with_label(label);
  gtk_widget_set_size_request(b, kButtonWidth, kButtonHeight);
  gtk_widget_add_css_class(b, css_class);
  g_signal_connect(b, "clicked", on_click, nullptr);
  return b;
}

gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
  const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
  // Prompts and the leave-page question are never asked by the app: WebKit's own dialog then.
  if (type != WEBKIT_SCRIPT_DIALOG_ALERT && type != WEBKIT_SCRIPT_DIALOG_CONFIRM) return FALSE;

  GtkWindow* window = GTK_WINDOW(gtk_window_new());
  gtk_window_set_title(window, std::string(config::window_title).c_str());
  gtk_window_set_transient_for(window, GTK_WINDOW(data));
  gtk_window_set_modal(window, TRUE);
  gtk_window_set_resizable(window, FALSE);
  gtk_window_set_destroy_with_parent(window, TRUE);
  gtk_window_set_icon_name(window, std::string(config::identifier).c_str());
  gtk_widget_add_css_class(GTK_WIDGET(window), "kivo-dialog");
  g_object_set_data_full(G_OBJECT(window), "kivo-pending", new Pending{webkit_script_dialog_ref(dialog)}, forget);

  GtkWidget* message = gtk_label_new(webkit_script_dialog_get_message(dialog));
  gtk_label_set_wrap(GTK_LABEL(message), TRUE);
  gtk_label_set_max_width_chars(GTK_LABEL(message), 46);
  gtk_label_set_xalign(GTK_LABEL(message), 0);
  gtk_widget_add_css_class(message, "kivo-message");

  GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, kGap);
  gtk_box_set_homogeneous(GTK_BOX(buttons), TRUE);
  gtk_widget_set_halign(buttons, GTK_ALIGN_END);
  GtkWidget* cancel = nullptr;
  if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM) {
    cancel = button("Cancelar", "kivo-cancel", G_CALLBACK(on_cancel));
    gtk_box_append(GTK_BOX(buttons), cancel);
  }
  GtkWidget* accept = button("Aceptar", "kivo-accept", G_CALLBACK(on_accept));
  gtk_box_append(GTK_BOX(buttons), accept);

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 18);
  gtk_widget_set_margin_top(box, kMargin + 4);
  gtk_widget_set_margin_start(box, kMargin + 4);
  gtk_widget_set_margin_end(box, kMargin);
  gtk_widget_set_margin_bottom(box, kMargin);
  gtk_box_append(GTK_BOX(box), message);
  gtk_box_append(GTK_BOX(box), buttons);
  gtk_window_set_child(window, box);

  // Escape answers as the close button does. The questions the app asks delete or replace data, so
  // the key that is pressed without reading (Enter) lands on "Cancelar" there.
  GtkEventController* keys = gtk_shortcut_controller_new();
  GtkShortcutTrigger* escape = gtk_keyval_trigger_new(GDK_KEY_Escape, GdkModifierType(0));
  gtk_shortcut_controller_add_shortcut(GTK_SHORTCUT_CONTROLLER(keys),
                                       gtk_shortcut_new(escape, gtk_named_action_new("window.close")));
  gtk_widget_add_controller(GTK_WIDGET(window), keys);
  gtk_window_set_default_widget(window, cancel != nullptr ? cancel : accept);
  gtk_window_set_focus(window, cancel != nullptr ? cancel : accept);
  gtk_window_present(window);
  return TRUE;
}

// The entries kept inside text fields, named in the app's language whatever the system's locale.
const char* field_entry_label(WebKitContextMenuAction action) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
      return "Cortar";
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
      return "Copiar";
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
      return "Pegar";
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
      return "Seleccionar todo";
    default:
      return nullptr;
  }
}

// No page menu (Back, Forward, Stop, Reload mean nothing here); in a text field only the editing
// entries WebKit offers there stay.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, WebKitHitTestResult* hit, gpointer) {
  if (!webkit_hit_test_result_context_is_editable(hit)) return TRUE;
  GList* offered = nullptr;
  for (GList* it = webkit_context_menu_get_items(menu); it != nullptr; it = it->next) {
    const auto action = webkit_context_menu_item_get_stock_action(static_cast<WebKitContextMenuItem*>(it->data));
    if (field_entry_label(action) != nullptr) offered = g_list_append(offered, GINT_TO_POINTER(action));
  }
  webkit_context_menu_remove_all(menu);
  for (GList* it = offered; it != nullptr; it = it->next) {
    const auto action = static_cast<WebKitContextMenuAction>(GPOINTER_TO_INT(it->data));
    const char* label = field_entry_label(action);
    webkit_context_menu_append(menu, webkit_context_menu_item_new_from_stock_action_with_label(action, label));
  }
  const bool empty = offered == nullptr;
  g_list_free(offered);
  return empty ? TRUE : FALSE;
}

}  // namespace

void use_own_dialogs_and_menus(WebKitWebView* view, GtkWindow* window) {
  g_signal_connect(view, "script-dialog", G_CALLBACK(on_script_dialog), window);
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
}

}  // namespace kivo::shell
