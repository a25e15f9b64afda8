#include "x11_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace orvexa::x11 {

namespace {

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

void CloseDisplay::operator()(Display* display) const { XCloseDisplay(display); }

DisplayPtr open_display(const std::string& name) {
  return DisplayPtr(XOpenDisplay(name.empty() ? nullptr : name.c_str()));
}

std::optional<WindowId> mapped_window_of(Display* display, pid_t pid) {
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
  if (pid_atom == None) return std::nullopt;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    return std::nullopt;
  }
  std::optional<WindowId> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    if (window_pid(display, children[i], pid_atom) != pid) continue;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable) {
      found = children[i];
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

int count_viewable_windows(Display* display) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  int viewable = 0;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable) {
      ++viewable;
    }
  }
  if (children != nullptr) XFree(children);
  return viewable;
}

std::optional<WindowFacts> read_window_facts(Display* display, WindowId window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
  WindowFacts facts;
  facts.width = attributes.width;
  facts.height = attributes.height;
  XSizeHints hints{};
  long supplied = 0;
  if (XGetWMNormalHints(display, window, &hints, &supplied)) {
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
  if (XFetchName(display, window, &title) && title != nullptr) {
    facts.title = title;
    XFree(title);
  }
  XClassHint class_hint{};
  if (XGetClassHint(display, window, &class_hint)) {
    if (class_hint.res_name != nullptr) facts.class_name = class_hint.res_name;
    if (class_hint.res_class != nullptr) facts.class_class = class_hint.res_class;
    XFree(class_hint.res_name);
    XFree(class_hint.res_class);
  }
  return facts;
}

bool close_like_window_manager(Display* display, WindowId window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  return sent != 0;
}

}  // namespace orvexa::x11
