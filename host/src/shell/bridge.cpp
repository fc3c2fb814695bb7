// The bridge: the page's __HOST__, and the channel its calls reach the host on.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <string>

#include "base/config.hpp"
#include "shell/webview.hpp"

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

}  // namespace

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

}  // namespace kivo::shell
