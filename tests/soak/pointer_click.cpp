#include "pointer_click.h"

#include <gdk/gdk.h>

#include <memory>

namespace orvexa::soak {

namespace {

struct EventFree {
  void operator()(GdkEvent* event) const { gdk_event_free(event); }
};
using EventPtr = std::unique_ptr<GdkEvent, EventFree>;

struct PointerSpot {
  GdkWindow* window;  // the widget's window; the event holds its own reference
  GdkDevice* pointer;
  double x, y;  // in `window`
  double root_x, root_y;
};

// A motion, press or release at `spot`; `state` holds the buttons already down.
EventPtr pointer_event(GdkEventType type, const PointerSpot& spot, unsigned state) {
  EventPtr event(gdk_event_new(type));
  if (type == GDK_MOTION_NOTIFY) {
    GdkEventMotion& motion = event->motion;
    motion.window = GDK_WINDOW(g_object_ref(spot.window));
    motion.time = GDK_CURRENT_TIME;
    motion.x = spot.x;
    motion.y = spot.y;
    motion.x_root = spot.root_x;
    motion.y_root = spot.root_y;
    motion.state = state;
  } else {
    GdkEventButton& button = event->button;
    button.window = GDK_WINDOW(g_object_ref(spot.window));
    button.time = GDK_CURRENT_TIME;
    button.x = spot.x;
    button.y = spot.y;
    button.x_root = spot.root_x;
    button.y_root = spot.root_y;
    button.button = 1;
    button.state = state;
  }
  gdk_event_set_device(event.get(), spot.pointer);
  gdk_event_set_source_device(event.get(), spot.pointer);
  return event;
}

}  // namespace

bool click_widget_at(GtkWidget* widget, double x, double y) {
  GdkWindow* window = gtk_widget_get_window(widget);
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(widget));
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (window == nullptr || pointer == nullptr) return false;
  PointerSpot spot{window, pointer, x, y, 0, 0};
  // A widget that draws into its parent's window sits at its allocation within it.
  if (!gtk_widget_get_has_window(widget)) {
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    spot.x += allocation.x;
    spot.y += allocation.y;
  }
  int root_x = 0;
  int root_y = 0;
  gdk_window_get_root_coords(window, static_cast<int>(spot.x), static_cast<int>(spot.y), &root_x,
                             &root_y);
  spot.root_x = root_x;
  spot.root_y = root_y;
  gtk_main_do_event(pointer_event(GDK_MOTION_NOTIFY, spot, 0).get());
  gtk_main_do_event(pointer_event(GDK_BUTTON_PRESS, spot, 0).get());
  gtk_main_do_event(pointer_event(GDK_BUTTON_RELEASE, spot, GDK_BUTTON1_MASK).get());
  return true;
}

}  // namespace orvexa::soak
