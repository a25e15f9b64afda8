#pragma once

#include <gtk/gtk.h>
#include <sys/types.h>

#include <optional>
#include <string>

// What a window manager sees of a window, read straight from the X server. Kept apart from the
// tests because Xlib's macros clash with GoogleTest's names.
namespace orvexa::e2e {

struct X11WindowFacts {
  int width = 0;  // of the window itself, without any frame
  int height = 0;
  std::optional<int> min_width, min_height, max_width, max_height;  // WM_NORMAL_HINTS
  std::string title;                                                // WM_NAME
};

using X11Window = unsigned long;

X11Window x11_window_of(GtkWindow* window);

// The top-level window that process `pid` has mapped on `display`, if any yet.
std::optional<X11Window> mapped_window_of(const std::string& display, pid_t pid);

std::optional<X11WindowFacts> read_window_facts(const std::string& display, X11Window window);

// Asks the window to close as a window manager does: a WM_DELETE_WINDOW message.
bool close_like_window_manager(const std::string& display, X11Window window);

}  // namespace orvexa::e2e
