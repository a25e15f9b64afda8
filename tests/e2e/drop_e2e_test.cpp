// Drops onto the window, offered as a drag source on the X server offers them (XDND).
#include <gtk/gtk.h>

#include <chrono>
#include <optional>
#include <string>

#include "host_session_test.h"
#include "main_loop.h"
#include "page_script.h"
#include "x11_window.h"

// Last: Xlib's macros (None, Status, Bool) would clash with names in the headers above.
#include <X11/Xlib.h>

namespace orvexa::e2e {
namespace {

using namespace std::chrono_literals;

bool is_xdnd_aware(Display* display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(display, window, XInternAtom(display, "XdndAware", False), 0, 1, False,
                         AnyPropertyType, &type, &format, &count, &after, &data);
  if (data != nullptr) XFree(data);
  return status == Success && type != None && count > 0;
}

void send_xdnd(Display* display, Window target, const char* message, const long (&data)[5]) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.display = display;
  event.xclient.window = target;
  event.xclient.message_type = XInternAtom(display, message, False);
  event.xclient.format = 32;
  for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[i];
  XSendEvent(display, target, False, NoEventMask, &event);
  XFlush(display);
}

// Hands the dragged link to whoever asks the drag's selection for it, as a drag source does.
void answer_selection_request(Display* display, const XSelectionRequestEvent& request,
                              const std::string& link) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property = request.property;
  const std::string list = link + "\r\n";
  XChangeProperty(display, request.requestor, request.property, request.target, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(list.data()),
                  static_cast<int>(list.size()));
  XSendEvent(display, request.requestor, False, NoEventMask, &reply);
  XFlush(display);
}

// Drags `link` (text/uri-list) over the middle of `target` from a window of its own and gives
// back whether the window would take it: no, when the window is no drop site at all or its
// answers to the position all refuse it; nullopt when a drop site never answered.
std::optional<bool> window_accepts_link_drop(const std::string& display_name, Window target,
                                             const std::string& link) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return std::nullopt;
  std::optional<bool> accepted;
  if (!is_xdnd_aware(display, target)) {
    accepted = false;
  } else {
    const Window root = DefaultRootWindow(display);
    const Window source = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, XInternAtom(display, "XdndSelection", False), source, CurrentTime);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, target, &attributes);
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(display, target, root, attributes.width / 2, attributes.height / 2, &x,
                          &y, &child);
    const long uri_list = static_cast<long>(XInternAtom(display, "text/uri-list", False));
    const long copy = static_cast<long>(XInternAtom(display, "XdndActionCopy", False));
    const long from = static_cast<long>(source);
    send_xdnd(display, target, "XdndEnter", {from, 5L << 24, uri_list, 0, 0});
    send_xdnd(display, target, "XdndPosition", {from, 0, (long(x) << 16) | y, CurrentTime, copy});
    // The web view may first refuse, ask for the data, then decide: every answer is read.
    const Atom status = XInternAtom(display, "XdndStatus", False);
    run_loop_until(
        [&] {
          while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == SelectionRequest) {
              answer_selection_request(display, event.xselectionrequest, link);
            } else if (event.type == ClientMessage && event.xclient.message_type == status) {
              accepted = accepted.value_or(false) || (event.xclient.data.l[1] & 1) != 0;
            }
          }
          return accepted.value_or(false);
        },
        3s);
    send_xdnd(display, target, "XdndLeave", {from, 0, 0, 0, 0});
    XDestroyWindow(display, source);
  }
  XCloseDisplay(display);
  return accepted;
}

using DropTest = HostSessionTest;

// The page has nothing to drop onto: a link dropped on it would otherwise be loaded in place of
// the page.
TEST_F(DropTest, ALinkDraggedOverTheWindowIsRefused) {
  ASSERT_TRUE(wait_for_page(view(), page_settled));
  const std::optional<bool> accepted = window_accepts_link_drop(
      session_->display_name(), x11_window_of(session_->window()), "orvexa://localhost");
  ASSERT_TRUE(accepted.has_value()) << "the window never answered the drag";
  EXPECT_FALSE(*accepted);
}

}  // namespace
}  // namespace orvexa::e2e
