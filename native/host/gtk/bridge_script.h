#pragma once

#include <string>
#include <string_view>

namespace orvexa::host::gtk {

// The script message handler the bridge posts to (window.webkit.messageHandlers.<name>).
inline constexpr char bridge_handler_name[] = "orvexa_bridge";

// The page's function the host sends events through: (secret, event name).
inline constexpr char bridge_event_function[] = "__orvexa_host_event__";

// The script injected at document start into the top frame: defines
// window.__ORVEXA_HOST__.invoke(command, args, options), which posts {secret, id, command, args}
// and settles with the reply envelope's value or error, and window.__ORVEXA_HOST__.language, the
// BCP 47 tag of the language the page speaks (empty when `language` is not a plain tag), and
// window.__ORVEXA_HOST__.listen(event, handler), which calls the handler each time the host sends
// the event (see send_page_event) and returns a function that stops it.
// `secret` must be plain hex digits.
std::string bridge_script(std::string_view secret, std::string_view language);

}  // namespace orvexa::host::gtk
