#include "x11_window.h"

#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include <cstring>
#include <utility>

namespace orvexa::e2e {

X11Window x11_window_of(GtkWindow* window) {
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
  return native != nullptr ? GDK_WINDOW_XID(native) : 0;
}

std::optional<X11Window> mapped_window_of(const std::string& display_name, pid_t pid) {
  const x11::DisplayPtr display = x11::open_display(display_name);
  if (!display) return std::nullopt;
  return x11::mapped_window_of(display.get(), pid);
}

int count_viewable_windows(const std::string& display_name) {
  const x11::DisplayPtr display = x11::open_display(display_name);
  return display ? x11::count_viewable_windows(display.get()) : 0;
}

std::optional<X11WindowFacts> read_window_facts(const std::string& display_name, X11Window window) {
  const x11::DisplayPtr display = x11::open_display(display_name);
  if (!display) return std::nullopt;
  return x11::read_window_facts(display.get(), window);
}

bool close_like_window_manager(const std::string& display_name, X11Window window) {
  const x11::DisplayPtr display = x11::open_display(display_name);
  return display && x11::close_like_window_manager(display.get(), window);
}

int count_pixels_of_colour(const std::string& display_name, X11Window window, int x, int y,
                           int width, int height, unsigned long rgb) {
  const x11::DisplayPtr display = x11::open_display(display_name);
  if (!display) return -1;
  XImage* image = XGetImage(display.get(), window, x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) return -1;
  int count = 0;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      // The virtual displays are 24-bit true colour: a pixel is 0xRRGGBB.
      if ((XGetPixel(image, column, row) & 0xffffff) == rgb) ++count;
    }
  }
  XDestroyImage(image);
  return count;
}

StartupNotifications::StartupNotifications(const std::string& display)
    : display_(XOpenDisplay(display.c_str())) {
  if (display_ == nullptr) return;
  begin_ = XInternAtom(display_, "_NET_STARTUP_INFO_BEGIN", False);
  more_ = XInternAtom(display_, "_NET_STARTUP_INFO", False);
  // The messages go to the root window with the property-change mask.
  XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask);
  XSync(display_, False);
}

StartupNotifications::~StartupNotifications() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

const std::vector<std::string>& StartupNotifications::read() {
  while (display_ != nullptr && XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type != ClientMessage || event.xclient.format != 8) continue;
    if (event.xclient.message_type == begin_) partial_.clear();
    if (event.xclient.message_type != begin_ && event.xclient.message_type != more_) continue;
    // Each piece carries 20 bytes; the message ends at its first zero byte.
    const char* bytes = event.xclient.data.b;
    const std::string piece(bytes, strnlen(bytes, 20));
    partial_ += piece;
    if (piece.size() < 20) messages_.push_back(std::exchange(partial_, {}));
  }
  return messages_;
}

}  // namespace orvexa::e2e
