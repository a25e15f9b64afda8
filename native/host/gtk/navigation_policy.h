#pragma once

#include <webkit2/webkit2.h>

#include <string_view>

namespace orvexa::host::gtk {

// Whether a frame of the window may navigate to `uri`: only addresses on the application origin
// whose path starts with "/".
bool navigation_allowed(std::string_view uri);

// Keeps `view` on the application origin: a navigation of any frame to another address is
// refused, and so is every request for a new window; nothing opens inside the window. Links to
// outside addresses reach the system's handlers through the opener plug-in instead.
void guard_navigation(WebKitWebView* view);

}  // namespace orvexa::host::gtk
