#include "x11_window.h"

#include <gdk/gdkx.h>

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

}  // namespace orvexa::e2e
