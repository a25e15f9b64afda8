#include "host/webview2_bridge_script.h"

#include "host/bridge_listen_script.h"
#include "host/language_tag.h"

namespace orvexa::host {

namespace {

// The web view's postMessage and message listener are taken once, before any page script runs,
// so a page script that replaces them later cannot read the secret; the message has no prototype,
// so the JSON conversion finds no toJSON a page script may have put on Object.prototype. The
// host answers to whatever document is on top when it answers, so call ids start at a random
// point in each document: one loaded since never takes an answer meant for its predecessor.
// The script runs in every frame; only the origin's top frame gets the object. `options` is
// accepted for the page's sake; this host has no use for it.
constexpr std::string_view script_head = R"js((() => {
  'use strict';
  const webview = window.chrome && window.chrome.webview;
  if (!webview || window !== window.top || location.origin !== ')js";

constexpr std::string_view script_middle = R"js(') return;
  const secret = ')js";

constexpr std::string_view script_language = R"js(';
  const language = ')js";

constexpr std::string_view script_tail = R"js(';
  const post = webview.postMessage.bind(webview);)js";

constexpr std::string_view script_calls = R"js(
  const pending = new Map();
  let lastId = crypto.getRandomValues(new Uint32Array(1))[0] * 0x100000;
  webview.addEventListener('message', (event) => {
    const reply = event.data;
    if (reply === null || typeof reply !== 'object') return;
    // The host's events come as {"event": name}, never with an id.
    if (!('id' in reply) && typeof reply.event === 'string') {
      tell(reply.event);
      return;
    }
    if (!pending.has(reply.id)) return;
    const settle = pending.get(reply.id);
    pending.delete(reply.id);
    if (reply.ok === true) settle.resolve(reply.value);
    else settle.reject(reply.error);
  });
  const invoke = (command, args, options) => {
    void options;
    const id = ++lastId;
    return new Promise((resolve, reject) => {
      pending.set(id, { resolve, reject });
      try {
        post({ __proto__: null, secret, id, command, args: args === undefined ? {} : args });
      } catch (error) {
        pending.delete(id);
        reject(String(error));
      }
    });
  };
  Object.defineProperty(window, '__ORVEXA_HOST__', {
    value: Object.freeze({ invoke, language, listen }),
    writable: false,
    configurable: false,
  });
})();
)js";

}  // namespace

std::string webview2_bridge_script(std::string_view origin, std::string_view secret,
                                   std::string_view language) {
  std::string script;
  script.append(script_head).append(origin).append(script_middle);
  script.append(secret).append(script_language).append(plain_language_tag(language));
  script.append(script_tail).append(bridge_listen_script).append(script_calls);
  return script;
}

}  // namespace orvexa::host
