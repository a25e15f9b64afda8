#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

// Reading and steering top-level windows through the X server, as a window manager would; for
// tools, benchmarks and tests that drive the program from outside. Xlib's headers stay out of
// this one because their macros clash with common names (GoogleTest's among them).
struct _XDisplay;

namespace orvexa::x11 {

using WindowId = unsigned long;

struct CloseDisplay {
  void operator()(_XDisplay* display) const;
};
using DisplayPtr = std::unique_ptr<_XDisplay, CloseDisplay>;

// Connects to the X server `name` ("" for the one in $DISPLAY); null when it cannot.
DisplayPtr open_display(const std::string& name);

// The viewable top-level window whose _NET_WM_PID is `pid`, if any yet.
std::optional<WindowId> mapped_window_of(_XDisplay* display, pid_t pid);

// What a window manager sees of a window.
struct WindowFacts {
  int width = 0;  // of the window itself, without any frame
  int height = 0;
  std::optional<int> min_width, min_height, max_width, max_height;  // WM_NORMAL_HINTS
  std::string title;                                                // WM_NAME
  std::string class_name, class_class;  // WM_CLASS: its instance name and its class
};

// The top-level windows now viewable on the display, menus and other pop-ups among them.
int count_viewable_windows(_XDisplay* display);

std::optional<WindowFacts> read_window_facts(_XDisplay* display, WindowId window);

// Asks the window to close as a window manager does: a WM_DELETE_WINDOW message.
bool close_like_window_manager(_XDisplay* display, WindowId window);

}  // namespace orvexa::x11
