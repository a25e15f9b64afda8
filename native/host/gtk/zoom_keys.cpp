#include "host/gtk/zoom_keys.h"

#include <gdk/gdkkeysyms.h>

namespace orvexa::host::gtk {

namespace {

gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer) {
  return is_zoom_key(event->keyval, static_cast<GdkModifierType>(event->state));
}

gboolean on_scroll(GtkWidget*, GdkEventScroll* event, gpointer) {
  return (event->state & GDK_CONTROL_MASK) != 0;
}

// Runs before the web view's own handling of the event, which feeds its zoom gesture.
gboolean on_event(GtkWidget*, GdkEvent* event, gpointer) {
  return event->type == GDK_TOUCHPAD_PINCH;
}

void on_zoom_changed(WebKitWebView* view, GParamSpec*, gpointer) {
  if (webkit_web_view_get_zoom_level(view) != 1.0) webkit_web_view_set_zoom_level(view, 1.0);
}

}  // namespace

bool is_zoom_key(guint keyval, GdkModifierType modifiers) {
  if ((modifiers & GDK_CONTROL_MASK) == 0) return false;
  switch (keyval) {
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_KP_Add:
    case GDK_KEY_minus:
    case GDK_KEY_underscore:
    case GDK_KEY_KP_Subtract:
    case GDK_KEY_0:
    case GDK_KEY_KP_0:
    case GDK_KEY_KP_Insert:  // keypad 0 with Num Lock off
      return true;
    default:
      return false;
  }
}

void disable_zoom_keys(WebKitWebView* view) {
  webkit_web_view_set_zoom_level(view, 1.0);
  g_signal_connect(view, "key-press-event", G_CALLBACK(on_key_press), nullptr);
  g_signal_connect(view, "scroll-event", G_CALLBACK(on_scroll), nullptr);
  g_signal_connect(view, "event", G_CALLBACK(on_event), nullptr);
  g_signal_connect(view, "notify::zoom-level", G_CALLBACK(on_zoom_changed), nullptr);
}

}  // namespace orvexa::host::gtk
