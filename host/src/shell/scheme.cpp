// The kivo:// origin: its files from the bundle (or made on the worker), under our content policy, and the only one the
// view may show.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <optional>
#include <string>

#include "base/config.hpp"
#include "bridge/dispatcher.hpp"
#include "bundle/bundle.hpp"
#include "shell/webview.hpp"

namespace kivo::shell {
namespace {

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

}  // namespace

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

void keep_to_own_origin(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
}

}  // namespace kivo::shell
