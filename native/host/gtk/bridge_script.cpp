#include "host/gtk/bridge_script.h"

#include "host/bridge_listen_script.h"
#include "host/language_tag.h"

namespace orvexa::host::gtk {

namespace {

// The handler's postMessage is taken once, before any page script runs, so a page script that
// replaces it later cannot read the secret. `options` is accepted for the page's sake; this host
// has no use for it.
constexpr std::string_view script_head = R"js((() => {
  'use strict';
  const secret = ')js";

constexpr std::string_view script_language = R"js(';
  const language = ')js";

constexpr std::string_view script_middle = R"js(';
  const channel = window.webkit.messageHandlers[')js";

constexpr std::string_view script_tail = R"js('];
  const post = channel.postMessage.bind(channel);)js";

constexpr std::string_view script_calls = R"js(
  let lastId = 0;
  const invoke = (command, args, options) => {
    void options;
    const message = { secret, id: ++lastId, command, args: args === undefined ? {} : args };
    return post(message).then((reply) => {
      if (reply !== null && typeof reply === 'object' && reply.ok === true) return reply.value;
      throw reply !== null && typeof reply === 'object' ? reply.error : 'malformed bridge reply';
    });
  };
  // The host sends its events through a function that does nothing without the secret, so no
  // page script can fake one.
  const deliver = (token, event) => {
    if (token === secret) tell(event);
  };
  Object.defineProperty(window, ')js";

constexpr std::string_view script_end = R"js(', { value: deliver });
  Object.defineProperty(window, '__ORVEXA_HOST__', {
    value: Object.freeze({ invoke, language, listen }),
    writable: false,
    configurable: false,
  });
})();
)js";

}  // namespace

std::string bridge_script(std::string_view secret, std::string_view language) {
  std::string script;
  script.append(script_head).append(secret);
  script.append(script_language).append(plain_language_tag(language)).append(script_middle);
  script.append(bridge_handler_name).append(script_tail);
  script.append(bridge_listen_script).append(script_calls);
  script.append(bridge_event_function).append(script_end);
  return script;
}

}  // namespace orvexa::host::gtk
