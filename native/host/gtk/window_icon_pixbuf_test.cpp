#include "host/gtk/window_icon_pixbuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace orvexa::host::gtk {
namespace {

TEST(WindowIconPixbuf, KeepsItsOwnCopyOfThePixelsRowByRow) {
  // 2 x 2: red, green / blue, half-transparent white.
  std::vector<std::uint8_t> pixels = {255, 0, 0,   255, 0,   255, 0,   255,
                                      0,   0, 255, 255, 255, 255, 255, 128};
  const std::vector<std::uint8_t> original = pixels;
  GObjectPtr<GdkPixbuf> pixbuf = icon_pixbuf({.width = 2, .height = 2, .rgba = pixels});
  std::fill(pixels.begin(), pixels.end(), 0);  // the caller's buffer may go away

  ASSERT_TRUE(pixbuf);
  EXPECT_EQ(gdk_pixbuf_get_width(pixbuf.get()), 2);
  EXPECT_EQ(gdk_pixbuf_get_height(pixbuf.get()), 2);
  EXPECT_TRUE(gdk_pixbuf_get_has_alpha(pixbuf.get()));
  const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
  const guint8* data = gdk_pixbuf_read_pixels(pixbuf.get());
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(std::memcmp(data + row * stride, original.data() + row * 8, 8), 0) << row;
  }
}

TEST(WindowIconPixbuf, RefusesPixelsThatDoNotMatchTheSize) {
  const std::vector<std::uint8_t> buffer(20, 255);
  struct Case {
    unsigned width;
    unsigned height;
    std::size_t bytes;
  };
  const Case cases[] = {{2, 2, 15}, {2, 2, 17}, {3, 2, 16}, {0, 4, 0}, {4, 0, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    const WindowIcon icon{
        .width = c.width, .height = c.height, .rgba = std::span(buffer.data(), c.bytes)};
    EXPECT_FALSE(icon_pixbuf(icon)) << c.width << "x" << c.height << " with " << c.bytes;
  }
}

}  // namespace
}  // namespace orvexa::host::gtk
