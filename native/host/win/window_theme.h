#pragma once

#include <WebView2.h>
#include <windows.h>

#include "host/win/main_window.h"

namespace orvexa::host::win {

// Whether the user's apps use the light theme (the system's "choose your app mode"); light when
// the setting is missing, as on systems older than the dark mode.
bool apps_use_light_theme();

// The colour of the page's panel in that theme: what the window and the web view show before
// and around the page, so that neither flashes white.
COLORREF page_panel_colour(bool light);
COREWEBVIEW2_COLOR page_panel_webview_colour(bool light);

// The window's own colours in that theme: the panel behind everything, a message's text in
// contrast to it, and the title bar dark in the dark theme.
MainWindowLook main_window_look(bool light);

}  // namespace orvexa::host::win
