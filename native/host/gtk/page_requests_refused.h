#pragma once

#include <webkit2/webkit2.h>

namespace orvexa::host::gtk {

// Refuses what a page script may ask of the window beyond its own content: every permission
// request (pointer lock, which the engine would otherwise grant, geolocation, notifications,
// media devices, …) and full screen, which the engine would otherwise carry out on the top-level
// window.
void refuse_page_requests(WebKitWebView* view);

}  // namespace orvexa::host::gtk
