#include "host/win/title_bar_theme.h"

#include <dwmapi.h>

namespace orvexa::host::win {

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE, and the number it had before Windows 10 20H1 (build 19041);
// the toolchain's dwmapi.h predates both.
constexpr DWORD use_immersive_dark_mode = 20;
constexpr DWORD use_immersive_dark_mode_before_20h1 = 19;

}  // namespace

WindowAttributeSetter system_window_attribute_setter() {
  return [](HWND window, DWORD attribute, const void* value, DWORD size) {
    return DwmSetWindowAttribute(window, attribute, value, size);
  };
}

bool set_title_bar_dark(HWND window, bool dark, const WindowAttributeSetter& set) {
  const BOOL value = dark ? TRUE : FALSE;
  if (SUCCEEDED(set(window, use_immersive_dark_mode, &value, sizeof value))) return true;
  return SUCCEEDED(set(window, use_immersive_dark_mode_before_20h1, &value, sizeof value));
}

}  // namespace orvexa::host::win
