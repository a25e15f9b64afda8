#pragma once

#include <gtk/gtk.h>
#include <sys/types.h>

#include <optional>
#include <string>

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

}  // namespace orvexa::e2e
