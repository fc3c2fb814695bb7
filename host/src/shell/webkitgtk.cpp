// The shell on GTK 4 + WebKitGTK 6.0: the window, its web view, the kivo:// origin and the bridge's
// channel. Its parts beside it are in parts.hpp; like them, it is in shell/, the only folder of the host
// that sees the toolkit.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstdio>
#include <string>

#include "base/config.hpp"
#include "base/worker.hpp"
#include "bridge/dispatcher.hpp"
#include "shell/file_dialogs.hpp"
#include "shell/owned.hpp"
#include "shell/parts.hpp"
#include "shell/shell.hpp"

namespace kivo::shell {
namespace {

// Defines the page's __HOST__ before any script of the page runs. Calls travel as JSON text over a
// script message channel with reply; the host answers {"ok": result} or {"error": text}, so the promise
// rejects with the plain text. Everything the bridge uses is captured first, so a page script that
// later replaces JSON or Promise cannot change what reaches the host.
constexpr const char* kBridgeScript = R"JS((() => {
  "use strict";
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.kivo;
  if (!channel) return;
  const post = channel.postMessage.bind(channel);
  const stringify = JSON.stringify, parse = JSON.parse, P = Promise;
  const has = Object.prototype.hasOwnProperty;
  const text = (e) => (e && typeof e.message === "string" ? e.message : String(e));
  const invoke = (command, args) => new P((resolve, reject) => {
    let message;
    try { message = stringify({ command, args }); } catch (e) { reject(text(e)); return; }
    post(message).then((answer) => {
      let r;
      try { r = parse(answer); } catch (e) { reject(text(e)); return; }
      if (r !== null && typeof r === "object" && has.call(r, "ok")) resolve(r.ok);
      else reject(r !== null && typeof r === "object" && typeof r.error === "string" ? r.error : "respuesta inválida del anfitrión");
    }, (e) => reject(text(e)));
  });
  const host = Object.freeze({ core: Object.freeze({ invoke }) });
  Object.defineProperty(window, "__HOST__", { value: host, writable: false, configurable: false, enumerable: false });
})();)JS";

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

// Only our own origin, for everything the document loads; inline styles stay allowed (the UI sets
// them on elements). A request anywhere else is refused by the web view itself.
constexpr const char* kContentPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; font-src 'self'; img-src 'self' data:; "
    "connect-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

bool own(const char* uri) { return uri != nullptr && is_own_origin(uri); }

void finish(WebKitURISchemeRequest* request, std::optional<Served> served) {
  if (!served) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "la app no tiene ese archivo");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  auto* body = new std::string(std::move(served->body));
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response, served->content_type.c_str());
  // The type as a header too, so the page sees it on fetch(); and the content policy.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", served->content_type.c_str());
  soup_message_headers_append(headers, "Content-Security-Policy", kContentPolicy);
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// Work handed from a worker to the main thread, at the priority of the web view's own messages: an
// idle callback would wait behind every redraw of the window, which under a software renderer takes
// tens of milliseconds (the page's data at start, every answer to a commit).
void on_main_soon(GSourceFunc work, gpointer data) { g_idle_add_full(G_PRIORITY_DEFAULT, work, data, nullptr); }

// A generated answer made on the worker, finished on the main thread.
struct Generated {
  WebKitURISchemeRequest* request;
  Served served;
};

void on_uri_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* shell = static_cast<const Shell*>(data);
  if (!own(webkit_uri_scheme_request_get_uri(request))) return finish(request, std::nullopt);
  const char* given = webkit_uri_scheme_request_get_path(request);
  const std::string path = given != nullptr ? given : "/";
  const Options& o = *shell->options;
  if (o.generated && path == o.generated_path) {
    auto* pending = new Generated{WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)), {}};
    shell->worker->post([pending, make = o.generated] {
      pending->served = make();
      on_main_soon(
          [](gpointer p) {
            auto* g = static_cast<Generated*>(p);
            finish(g->request, std::move(g->served));
            g_object_unref(g->request);
            delete g;
            return G_SOURCE_REMOVE;
          },
          pending);
    });
    return;
  }
  finish(request, serve(o.bundle, path));
}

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
          shell->worker->post(
              [pending, dispatcher, page = std::move(page), text = std::move(text), chosen = std::move(chosen)] {
                pending->text = dispatcher->handle(page, text, Thread::worker, chosen);
                on_main_soon(deliver, pending);
              });
        });
    return TRUE;
  }
  switch (row != nullptr ? row->thread : Thread::worker) {
    case Thread::main:  // toolkit work: here, answered at once
      pending->text = dispatcher->handle(page, text, Thread::main);
      deliver(pending);
      return TRUE;
    case Thread::reader:  // beside the worker: reads that must not wait behind a backup
      shell->reader->post([pending, dispatcher, page = std::move(page), text = std::move(text)] {
        pending->text = dispatcher->handle(page, text, Thread::reader);
        on_main_soon(deliver, pending);
      });
      return TRUE;
    case Thread::worker:  // in order with the others; the window keeps drawing meanwhile
      shell->worker->post([pending, dispatcher, page = std::move(page), text = std::move(text)] {
        pending->text = dispatcher->handle(page, text, Thread::worker);
        on_main_soon(deliver, pending);
      });
      return TRUE;
  }
  return TRUE;
}

// The view may only show our own origin; everything else, new windows included, is refused.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      WebKitNavigationAction* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      if (own(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)))) {
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    default:
      return FALSE;
  }
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// Every start of the program activates the one running instance, which shows its window.
void on_activate(GtkApplication*, gpointer data) {
  auto* shell = static_cast<Shell*>(data);
  if (shell->window != nullptr) gtk_window_present(shell->window);
}

// Zoom with the keyboard or the wheel is off: swallow Ctrl+wheel and the zoom keys, and hold the
// zoom level at 1 whatever else tries to change it.
gboolean on_scroll(GtkEventControllerScroll* controller, double, double, gpointer) {
  const GdkModifierType state = gtk_event_controller_get_current_event_state(GTK_EVENT_CONTROLLER(controller));
  return (state & GDK_CONTROL_MASK) != 0;
}

gboolean on_key(GtkEventControllerKey*, guint keyval, guint, GdkModifierType state, gpointer) {
  if ((state & GDK_CONTROL_MASK) == 0) return FALSE;
  switch (keyval) {
    case GDK_KEY_plus:
    case GDK_KEY_minus:
    case GDK_KEY_equal:
    case GDK_KEY_0:
    case GDK_KEY_KP_Add:
    case GDK_KEY_KP_Subtract:
    case GDK_KEY_KP_0:
      return TRUE;
    default:
      return FALSE;
  }
}

void on_zoom_changed(WebKitWebView* view, GParamSpec*, gpointer) {
  if (webkit_web_view_get_zoom_level(view) != 1.0) webkit_web_view_set_zoom_level(view, 1.0);
}

void disable_zoom(GtkWidget* view) {
  GtkEventController* scroll = gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_BOTH_AXES);
  gtk_event_controller_set_propagation_phase(scroll, GTK_PHASE_CAPTURE);
  g_signal_connect(scroll, "scroll", G_CALLBACK(on_scroll), nullptr);
  gtk_widget_add_controller(view, scroll);

  GtkEventController* keys = gtk_event_controller_key_new();
  gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
  g_signal_connect(keys, "key-pressed", G_CALLBACK(on_key), nullptr);
  gtk_widget_add_controller(view, keys);

  g_signal_connect(view, "notify::zoom-level", G_CALLBACK(on_zoom_changed), nullptr);
}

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

// The web view's context: the kivo:// origin, answered from the bundle, and counted as secure.
Owned<WebKitWebContext> make_context(Shell& shell) {
  Owned<WebKitWebContext> context(webkit_web_context_new());
  if (!context) return context;
  // The page's language is the app's, not the session's: under a C or POSIX locale the view reports
  // navigator.language as "C", which Intl refuses (a RangeError at the top of the chart library).
  static const gchar* const kLanguages[] = {"es-VE", "es", nullptr};
  webkit_web_context_set_preferred_languages(context.get(), kLanguages);
  const std::string scheme(config::scheme);
  webkit_web_context_register_uri_scheme(context.get(), scheme.c_str(), on_uri_scheme_request, &shell, nullptr);
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context.get()),
                                                        scheme.c_str());
  return context;
}

// The page's way to the host: the bridge script, injected into our own pages only, and the channel its
// calls arrive on. Null when the channel could not be registered.
Owned<WebKitUserContentManager> make_bridge(Shell& shell) {
  const std::string channel(config::bridge_channel);
  Owned<WebKitUserContentManager> content(webkit_user_content_manager_new());
  g_signal_connect(content.get(), ("script-message-with-reply-received::" + channel).c_str(),
                   G_CALLBACK(on_bridge_message), &shell);
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(content.get(), channel.c_str(),
                                                                              nullptr)) {
    return {};
  }
  const std::string own_pages = std::string(config::origin) + "*";
  const char* const allow[] = {own_pages.c_str(), nullptr};
  WebKitUserScript* bridge = webkit_user_script_new(kBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content.get(), bridge);
  webkit_user_script_unref(bridge);
  return content;
}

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
  g_signal_connect(view.get(), "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view.get(), "create", G_CALLBACK(on_create), nullptr);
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
  g_signal_connect(window, "close-request", G_CALLBACK(on_close_request), &shell);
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

  // Shows the window (activate) and runs until it is closed: closing the window ends the program.
  g_application_run(G_APPLICATION(instance.app.get()), 0, nullptr);
  shell.window = nullptr;
  shell.view = nullptr;
  options.dispatcher->on_window_theme(nullptr);
  return R::success(true);
}

}  // namespace kivo::shell
