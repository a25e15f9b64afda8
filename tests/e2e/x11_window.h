#pragma once

#include <gtk/gtk.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "x11_probe/x11_probe.h"

// What a window manager sees of a window, read straight from the X server on the display named.
namespace orvexa::e2e {

using X11WindowFacts = x11::WindowFacts;
using X11Window = x11::WindowId;

X11Window x11_window_of(GtkWindow* window);

// The top-level window that process `pid` has mapped on `display`, if any yet.
std::optional<X11Window> mapped_window_of(const std::string& display, pid_t pid);

// The top-level windows now viewable on `display`, pop-up menus among them.
int count_viewable_windows(const std::string& display);

std::optional<X11WindowFacts> read_window_facts(const std::string& display, X11Window window);

// Asks the window to close as a window manager does: a WM_DELETE_WINDOW message.
bool close_like_window_manager(const std::string& display, X11Window window);

// How many pixels of the rectangle (x, y, width, height) of `window` have the colour `rgb`
// (0xRRGGBB); -1 when the window cannot be read.
int count_pixels_of_colour(const std::string& display, X11Window window, int x, int y, int width,
                           int height, unsigned long rgb);

// The startup-notification messages (_NET_STARTUP_INFO) sent on a display from the object's
// creation on, such as "remove: ID=…" when a started program's first window has appeared.
class StartupNotifications {
 public:
  explicit StartupNotifications(const std::string& display);
  ~StartupNotifications();
  StartupNotifications(const StartupNotifications&) = delete;
  StartupNotifications& operator=(const StartupNotifications&) = delete;

  // Every whole message received so far.
  const std::vector<std::string>& read();

 private:
  _XDisplay* display_;
  unsigned long begin_ = 0, more_ = 0;  // the two message types
  std::string partial_;
  std::vector<std::string> messages_;
};

}  // namespace orvexa::e2e
