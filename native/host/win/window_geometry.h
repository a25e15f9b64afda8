#pragma once

#include <windows.h>

namespace orvexa::host::win {

// The window's styles: a plain top-level window with title bar, system menu and the minimize
// and maximize controls; without a sizing border when it is not resizable.
struct WindowStyles {
  DWORD style = 0;
  DWORD extended = 0;
};
WindowStyles window_styles(bool resizable, bool maximizable, bool minimizable);

// A size in logical pixels in physical pixels at `dpi` (96 is 100 %).
SIZE physical_size(double width, double height, UINT dpi);

// The outer size of a window whose content area has `content` physical pixels at `dpi`.
SIZE outer_size_for_content(SIZE content, const WindowStyles& styles, UINT dpi);

// The top-left corner that centres `outer` in `area` (a monitor's work area).
POINT centred_position(SIZE outer, const RECT& area);

}  // namespace orvexa::host::win
