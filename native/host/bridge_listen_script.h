#pragma once

#include <string_view>

namespace orvexa::host {

// The part of both backends' bridge scripts that hands the host's events to the page:
// listen(event, handler) calls handler(event), in a microtask of its own, each time the host
// sends that event, until the function it returns is called; tell(event) is what each backend's
// script calls when the host has sent one.
inline constexpr std::string_view bridge_listen_script = R"js(
  const listeners = new Map();
  const listen = (event, handler) => {
    if (typeof event !== 'string' || typeof handler !== 'function') {
      throw new TypeError('listen(event, handler) takes a name and a function');
    }
    const entry = { handler };
    if (!listeners.has(event)) listeners.set(event, new Set());
    listeners.get(event).add(entry);
    return () => {
      listeners.get(event).delete(entry);
    };
  };
  const tell = (event) => {
    if (!listeners.has(event)) return;
    for (const entry of [...listeners.get(event)]) queueMicrotask(() => entry.handler(event));
  };
)js";

}  // namespace orvexa::host
