#pragma once

#include <webkit2/webkit2.h>

namespace orvexa::host::gtk {

// Keeps the page at zoom level 1: Ctrl with the mouse wheel and Ctrl with plus, minus or 0 are
// swallowed before the web view sees them, and any other change of the zoom level is undone.
// A touchpad's pinch is swallowed too: the engine would scale the page with it (up to 3×), which
// the zoom level does not show.
void disable_zoom_keys(WebKitWebView* view);

// Whether a key press with `modifiers` is one of the zoom shortcuts.
bool is_zoom_key(guint keyval, GdkModifierType modifiers);

}  // namespace orvexa::host::gtk
