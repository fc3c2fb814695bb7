// The bridge's messages: each by its row of the command table, on its thread, answered on the main thread.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "bridge/dispatcher.hpp"
#include "shell/file_dialogs.hpp"
#include "shell/parts.hpp"
#include "shell/webview.hpp"

namespace kivo::shell {
namespace {

// An answer made on the worker, handed to the page on the main thread.
struct Answer {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  std::string text;
};

gboolean deliver(gpointer data) {
  auto* a = static_cast<Answer*>(data);
  JSCValue* value = jsc_value_new_string(a->context, a->text.c_str());
  webkit_script_message_reply_return_value(a->reply, value);
  g_object_unref(value);
  g_object_unref(a->context);
  webkit_script_message_reply_unref(a->reply);
  delete a;
  return G_SOURCE_REMOVE;
}

// The command handled on `worker` (the thread `on` names), its answer handed to the page on the main
// thread. `chosen` is the answer of the command's dialog, when it has one.
void handle_on(Worker& worker, Thread on, Answer* pending, const Dispatcher* dispatcher, std::string page,
               std::string text, std::optional<std::optional<std::filesystem::path>> chosen = std::nullopt) {
  worker.post([pending, dispatcher, on, page = std::move(page), text = std::move(text), chosen = std::move(chosen)] {
    pending->text = dispatcher->handle(page, text, on, chosen);
    on_main_soon(deliver, pending);
  });
}

}  // namespace

// Work handed from a worker to the main thread, at the priority of the web view's own messages: an
// idle callback would wait behind every redraw of the window, which under a software renderer takes
// tens of milliseconds (the page's data at start, every answer to a commit).
void on_main_soon(GSourceFunc work, gpointer data) { g_idle_add_full(G_PRIORITY_DEFAULT, work, data, nullptr); }

// Every message goes by its row of the command table (bridge/commands.cpp), and by nothing else: a
// dialog first when the row opens one, then the thread the row names.
gboolean on_bridge_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                           gpointer data) {
  auto* shell = static_cast<Shell*>(data);
  std::string text;
  if (jsc_value_is_string(message)) {
    char* s = jsc_value_to_string(message);
    text = s;
    g_free(s);
  }
  const char* shown = webkit_web_view_get_uri(shell->view);
  std::string page = shown != nullptr ? shown : "";
  auto* pending =
      new Answer{webkit_script_message_reply_ref(reply), JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))), {}};
  const Dispatcher* dispatcher = shell->options->dispatcher;
  const Command* row = command_of(text);
  if (row != nullptr && row->dialog != Dialog::none) {
    auto asked = dispatcher->before_dialog(page, text);
    if (auto* refused = std::get_if<std::string>(&asked)) {
      pending->text = std::move(*refused);
      deliver(pending);
      return TRUE;
    }
    const auto& request = std::get<DialogRequest>(asked);
    if (request.dialog == Dialog::print) {
      // The print dialog and WebKit's printing, on this (the main) thread; answered when it is over.
      print_page(shell->view, shell->window, [pending](std::string answer) {
        pending->text = std::move(answer);
        deliver(pending);
      });
      return TRUE;
    }
    // The dialog follows the theme window_theme last set on the window's parts.
    const bool csv = request.dialog == Dialog::save_text || request.dialog == Dialog::open_text;
    const bool save = request.dialog == Dialog::save_file || request.dialog == Dialog::save_text;
    (csv ? choose_csv_file : choose_backup_file)(
        shell->window, save, request.suggested_name,
        [shell, pending, dispatcher, on = row->thread, page = std::move(page),
         text = std::move(text)](std::optional<std::filesystem::path> chosen) mutable {
          if (on == Thread::main) {  // a save dialog's choice: its token, answered at once
            pending->text = dispatcher->handle(page, text, Thread::main, chosen);
            deliver(pending);
            return;
          }
          // The file work on the worker, in order with the other commands.
          handle_on(*shell->worker, Thread::worker, pending, dispatcher, std::move(page), std::move(text),
                    std::move(chosen));
        });
    return TRUE;
  }
  switch (row != nullptr ? row->thread : Thread::worker) {
    case Thread::main:  // toolkit work: here, answered at once
      pending->text = dispatcher->handle(page, text, Thread::main);
      deliver(pending);
      return TRUE;
    case Thread::reader:  // beside the worker: reads that must not wait behind a backup
      handle_on(*shell->reader, Thread::reader, pending, dispatcher, std::move(page), std::move(text));
      return TRUE;
    case Thread::worker:  // in order with the others; the window keeps drawing meanwhile
      handle_on(*shell->worker, Thread::worker, pending, dispatcher, std::move(page), std::move(text));
      return TRUE;
  }
  return TRUE;
}

}  // namespace kivo::shell
