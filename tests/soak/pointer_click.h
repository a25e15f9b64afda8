#pragma once

#include <gtk/gtk.h>

namespace orvexa::soak {

// Clicks the first mouse button at (x, y) of `widget` (logical pixels): a pointer motion to the
// spot, a press and a release, handed to GTK as the events of the seat's pointer, so the web
// engine takes them as a user's input. Nothing goes through the display server, so a user's own
// pointer is never moved. Fails when the widget has no window yet.
bool click_widget_at(GtkWidget* widget, double x, double y);

}  // namespace orvexa::soak
