#include "host/win/window_geometry.h"

#include <cmath>

namespace orvexa::host::win {

WindowStyles window_styles(bool resizable, bool maximizable, bool minimizable) {
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  if (resizable) style |= WS_THICKFRAME;
  if (maximizable) style |= WS_MAXIMIZEBOX;
  if (minimizable) style |= WS_MINIMIZEBOX;
  return {style, WS_EX_APPWINDOW};
}

SIZE physical_size(double width, double height, UINT dpi) {
  const double scale = static_cast<double>(dpi) / USER_DEFAULT_SCREEN_DPI;
  return {static_cast<LONG>(std::lround(width * scale)),
          static_cast<LONG>(std::lround(height * scale))};
}

SIZE outer_size_for_content(SIZE content, const WindowStyles& styles, UINT dpi) {
  RECT rect{0, 0, content.cx, content.cy};
  if (!AdjustWindowRectExForDpi(&rect, styles.style, FALSE, styles.extended, dpi)) {
    AdjustWindowRectEx(&rect, styles.style, FALSE, styles.extended);
  }
  return {rect.right - rect.left, rect.bottom - rect.top};
}

POINT centred_position(SIZE outer, const RECT& area) {
  return {area.left + (area.right - area.left - outer.cx) / 2,
          area.top + (area.bottom - area.top - outer.cy) / 2};
}

}  // namespace orvexa::host::win
