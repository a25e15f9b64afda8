#pragma once

#include <WebView2.h>
#include <windows.h>

#include <optional>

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

// The colours of a high-contrast theme (Aquatic, Desert, Dusk, Night sky, or one of the user's):
// the system's window background and window text.
struct HighContrastColours {
  COLORREF window = 0;
  COLORREF text = 0;
};

// Whether a high-contrast theme is on (SPI_GETHIGHCONTRAST), and then its colours as the system
// gives them now (GetSysColor).
std::optional<HighContrastColours> high_contrast_colours();

// Everything the window and its web view paint themselves: in a high-contrast theme its colours
// (the title bar left to the system, which draws it in the theme), otherwise the panel's colours
// of the apps' mode.
struct AppColours {
  MainWindowLook window;
  COREWEBVIEW2_COLOR webview{};
};
AppColours app_colours(bool light, const std::optional<HighContrastColours>& high_contrast);

// The colours the system asks for now.
AppColours current_app_colours();

}  // namespace orvexa::host::win
