#pragma once

#include <string>
#include <string_view>

namespace orvexa::host {

// The page-side script of the WebView2 backend's command bridge, injected at document creation:
// defines window.__ORVEXA_HOST__.invoke(command, args, options) over window.chrome.webview, and
// window.__ORVEXA_HOST__.language (`language` when it is a plain BCP 47 tag, else empty), and
// window.__ORVEXA_HOST__.listen(event, handler) for the host's posted {"event": name} messages, on
// the top frame of `origin` only. The values are placed in single-quoted string literals, so the
// origin and the secret may not hold a quote or a backslash (an origin and hex digits never do).
std::string webview2_bridge_script(std::string_view origin, std::string_view secret,
                                   std::string_view language);

}  // namespace orvexa::host
