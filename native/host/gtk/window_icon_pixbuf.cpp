#include "host/gtk/window_icon_pixbuf.h"

#include <climits>
#include <cstddef>

namespace orvexa::host::gtk {

GObjectPtr<GdkPixbuf> icon_pixbuf(const WindowIcon& icon) {
  const std::size_t row_bytes = std::size_t{icon.width} * 4;
  if (icon.width == 0 || icon.height == 0 || icon.width > INT_MAX / 4 || icon.height > INT_MAX ||
      icon.rgba.size() != row_bytes * icon.height) {
    return nullptr;
  }
  GBytes* pixels = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  GObjectPtr<GdkPixbuf> pixbuf = adopt_object(
      gdk_pixbuf_new_from_bytes(pixels, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                static_cast<int>(icon.height), static_cast<int>(row_bytes)));
  g_bytes_unref(pixels);
  return pixbuf;
}

}  // namespace orvexa::host::gtk
