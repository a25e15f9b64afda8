#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "host/gtk/gtk_object.h"
#include "host/host_app.h"

namespace orvexa::host::gtk {

// The icon as a pixbuf with its own copy of the pixels, or null when the pixel count does not
// match its size (or it has none).
GObjectPtr<GdkPixbuf> icon_pixbuf(const WindowIcon& icon);

}  // namespace orvexa::host::gtk
