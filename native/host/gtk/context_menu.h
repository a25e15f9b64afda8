#pragma once

#include <webkit2/webkit2.h>

namespace orvexa::host::gtk {

// Gives the web view an application's context menu instead of a browser's: Copy on selected
// text and nothing else, and no menu at all where Copy has no place (background, images, links).
// Ctrl+C is left to the page and still copies.
void limit_context_menu(WebKitWebView* view);

}  // namespace orvexa::host::gtk
