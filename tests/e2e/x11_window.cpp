#include "x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include <memory>

namespace orvexa::e2e {

namespace {

struct CloseDisplay {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, CloseDisplay>;

DisplayPtr open_display(const std::string& name) { return DisplayPtr(XOpenDisplay(name.c_str())); }

std::optional<pid_t> window_pid(Display* display, Window window, Atom pid_atom) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* value = nullptr;
  std::optional<pid_t> pid;
  if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                         &items, &left, &value) == Success &&
      value != nullptr && items == 1 && format == 32) {
    pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value));
  }
  if (value != nullptr) XFree(value);
  return pid;
}

}  // namespace

X11Window x11_window_of(GtkWindow* window) {
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
  return native != nullptr ? GDK_WINDOW_XID(native) : 0;
}

std::optional<X11Window> mapped_window_of(const std::string& display_name, pid_t pid) {
  DisplayPtr display = open_display(display_name);
  if (!display) return std::nullopt;
  const Atom pid_atom = XInternAtom(display.get(), "_NET_WM_PID", True);
  if (pid_atom == None) return std::nullopt;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display.get(), DefaultRootWindow(display.get()), &root, &parent, &children,
                  &count)) {
    return std::nullopt;
  }
  std::optional<X11Window> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    if (window_pid(display.get(), children[i], pid_atom) != pid) continue;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display.get(), children[i], &attributes) &&
        attributes.map_state == IsViewable) {
      found = children[i];
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

std::optional<X11WindowFacts> read_window_facts(const std::string& display_name, X11Window window) {
  DisplayPtr display = open_display(display_name);
  if (!display) return std::nullopt;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display.get(), window, &attributes)) return std::nullopt;
  X11WindowFacts facts;
  facts.width = attributes.width;
  facts.height = attributes.height;
  XSizeHints hints{};
  long supplied = 0;
  if (XGetWMNormalHints(display.get(), window, &hints, &supplied)) {
    if (hints.flags & PMinSize) {
      facts.min_width = hints.min_width;
      facts.min_height = hints.min_height;
    }
    if (hints.flags & PMaxSize) {
      facts.max_width = hints.max_width;
      facts.max_height = hints.max_height;
    }
  }
  char* title = nullptr;
  if (XFetchName(display.get(), window, &title) && title != nullptr) {
    facts.title = title;
    XFree(title);
  }
  return facts;
}

bool close_like_window_manager(const std::string& display_name, X11Window window) {
  DisplayPtr display = open_display(display_name);
  if (!display) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] =
      static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(display.get(), window, False, NoEventMask, &event);
  XSync(display.get(), False);
  return sent != 0;
}

}  // namespace orvexa::e2e
