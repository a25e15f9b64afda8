// Decodes the window icon file at build time into C++ source holding its raw RGBA pixels, so
// that the program sets its window icon without reading any file at run time.
//
//   orvexa-decode-window-icon <icon.ico> <output.cpp>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: orvexa-decode-window-icon <icon.ico> <output.cpp>\n");
    return 2;
  }
  GError* error = nullptr;
  GdkPixbuf* loaded = gdk_pixbuf_new_from_file(argv[1], &error);
  if (!loaded) {
    std::fprintf(stderr, "cannot read %s: %s\n", argv[1], error ? error->message : "unknown");
    return 1;
  }
  // Always four channels, even when the image has no alpha of its own.
  GdkPixbuf* rgba = gdk_pixbuf_add_alpha(loaded, FALSE, 0, 0, 0);
  g_object_unref(loaded);
  const int width = gdk_pixbuf_get_width(rgba);
  const int height = gdk_pixbuf_get_height(rgba);
  const int stride = gdk_pixbuf_get_rowstride(rgba);
  const guchar* pixels = gdk_pixbuf_read_pixels(rgba);

  std::string source =
      "// Generated from the window icon file at build time; do not edit.\n"
      "#include \"shell/window_icon.h\"\n\n"
      "namespace orvexa::shell {\n\nnamespace {\n\nconst std::uint8_t kPixels[] = {\n";
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width * 4; ++x) {
      source += std::to_string(pixels[y * stride + x]);
      source += (x % 32 == 31) ? ",\n" : ",";
    }
  }
  source += "};\n\n}  // namespace\n\nhost::WindowIcon window_icon() {\n  return {" +
            std::to_string(width) + ", " + std::to_string(height) + ", kPixels};\n}\n\n" +
            "}  // namespace orvexa::shell\n";
  g_object_unref(rgba);

  std::ofstream out(argv[2], std::ios::binary);
  out << source;
  return out ? 0 : 1;
}
