#pragma once

#include <webkit2/webkit2.h>

namespace orvexa::host::gtk {

// Whether the desktop asks for dark colours, as the web engine reads it for the page's
// prefers-color-scheme: the application's dark preference, or a dark theme named in the
// settings or by GTK_THEME.
bool prefers_dark(GtkSettings* settings);

// Keeps the background of `view` (what shows where the page draws nothing, such as outside its
// panel's rounded corners) in the page's panel colour for the desktop's colour scheme, also when
// the scheme changes while the window is open.
void follow_colour_scheme(WebKitWebView* view);

}  // namespace orvexa::host::gtk
