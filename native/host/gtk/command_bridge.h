#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <string_view>

#include "host/host_call.h"

namespace orvexa::host::gtk {

// Receives every call that passed the bridge's checks and answers it exactly once.
using BridgeDispatch = std::function<void(const HostCall& call, CallResponder& responder)>;

struct CommandBridgeSetup {
  std::string secret;        // this launch's token, embedded in the injected script
  std::string language;      // BCP 47: the language the page speaks
  std::string window_label;  // the labels every call of this web view carries
  std::string webview_label;
  BridgeDispatch dispatch;
};

// Injects the bridge script into the top frame of `view`'s pages at document start and answers
// its messages: each message is checked (secret, shape, size) and, if it passes, handed to
// `dispatch` with the web view's current URI as the page URL; a message that fails is answered
// with an error and reaches no handler. The view's user content manager keeps the setup alive.
void install_command_bridge(WebKitWebView* view, CommandBridgeSetup setup);

// The user-content pattern that admits the top frame of `origin`'s pages. WebKit matches a
// pattern's host without any port, so an origin's port is left out; the navigation lock keeps
// the top frame on the origin's own port.
std::string page_script_pattern(std::string_view origin);

// Injects a plug-in's page script the same way (top frame, document start, our origin only).
void inject_page_script(WebKitWebView* view, const std::string& source);

}  // namespace orvexa::host::gtk
