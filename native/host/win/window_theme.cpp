#include "host/win/window_theme.h"

namespace orvexa::host::win {

namespace {

// The page's panel colours (#f6f6f6 light, #2f2f2f dark).
constexpr BYTE light_panel = 0xf6;
constexpr BYTE dark_panel = 0x2f;

// The page's text colour in the light theme; the dark theme's message is in the light panel's.
constexpr COLORREF light_text = RGB(0x30, 0x31, 0x33);

}  // namespace

bool apps_use_light_theme() {
  DWORD value = 1;
  DWORD size = sizeof value;
  const LSTATUS status = RegGetValueW(
      HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
      L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
  return status != ERROR_SUCCESS || value != 0;
}

COLORREF page_panel_colour(bool light) {
  const BYTE level = light ? light_panel : dark_panel;
  return RGB(level, level, level);
}

COREWEBVIEW2_COLOR page_panel_webview_colour(bool light) {
  const BYTE level = light ? light_panel : dark_panel;
  return COREWEBVIEW2_COLOR{.A = 255, .R = level, .G = level, .B = level};
}

std::optional<HighContrastColours> high_contrast_colours() {
  HIGHCONTRASTW high_contrast{};
  high_contrast.cbSize = sizeof high_contrast;
  if (!SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof high_contrast, &high_contrast, 0) ||
      (high_contrast.dwFlags & HCF_HIGHCONTRASTON) == 0) {
    return std::nullopt;
  }
  return HighContrastColours{.window = GetSysColor(COLOR_WINDOW),
                             .text = GetSysColor(COLOR_WINDOWTEXT)};
}

AppColours app_colours(bool light, const std::optional<HighContrastColours>& high_contrast) {
  if (!high_contrast)
    return {.window = main_window_look(light), .webview = page_panel_webview_colour(light)};
  const COLORREF window = high_contrast->window;
  return {.window = {.background = window, .text = high_contrast->text, .dark_title_bar = false},
          .webview = {
              .A = 255, .R = GetRValue(window), .G = GetGValue(window), .B = GetBValue(window)}};
}

AppColours current_app_colours() {
  return app_colours(apps_use_light_theme(), high_contrast_colours());
}

MainWindowLook main_window_look(bool light) {
  return MainWindowLook{.background = page_panel_colour(light),
                        .text = light ? light_text : page_panel_colour(true),
                        .dark_title_bar = !light};
}

}  // namespace orvexa::host::win
