// Asks an X11 window to close the way a window manager does: a WM_DELETE_WINDOW message.
//
//   orvexa-close-window <window id>
#include <cstdio>
#include <cstdlib>

#include "x11_probe/x11_probe.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orvexa-close-window <window id>\n");
    return 2;
  }
  const orvexa::x11::WindowId window = std::strtoul(argv[1], nullptr, 0);
  const orvexa::x11::DisplayPtr display = orvexa::x11::open_display("");
  if (!display) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  return orvexa::x11::close_like_window_manager(display.get(), window) ? 0 : 1;
}
