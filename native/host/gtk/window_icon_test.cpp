#include "host/gtk/window_icon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/gtk/gtk_object.h"

namespace orvexa::host::gtk {
namespace {

// An icon theme that looks only into a folder of the test's holding a hicolor theme laid out as
// the package installs it, with or without the icon.
GObjectPtr<GtkIconTheme> theme_of(const std::filesystem::path& folder, bool with_icon) {
  const std::filesystem::path hicolor = folder / "hicolor";
  std::filesystem::create_directories(hicolor / "48x48" / "apps");
  std::ofstream(hicolor / "index.theme") << "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n"
                                            "[48x48/apps]\nSize=48\nType=Fixed\n";
  if (with_icon) {
    GObjectPtr<GdkPixbuf> pixels =
        adopt_object(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 48, 48));
    gdk_pixbuf_fill(pixels.get(), 0x409effff);
    EXPECT_TRUE(gdk_pixbuf_save(pixels.get(),
                                (hicolor / "48x48" / "apps" / "com.orvexa.app.png").c_str(), "png",
                                nullptr, nullptr));
  }
  GObjectPtr<GtkIconTheme> theme = adopt_object(gtk_icon_theme_new());
  const gchar* path[] = {folder.c_str()};
  gtk_icon_theme_set_search_path(theme.get(), path, 1);
  return theme;
}

TEST(WindowIcon, TheThemedIconWhereTheThemeHasItTheBuiltInPixelsOtherwise) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("orvexa-icon-test-" + std::to_string(getpid()));
  GObjectPtr<GdkPixbuf> fallback =
      adopt_object(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 16, 16));

  struct Case {
    const char* name;
    bool theme_has_icon;
    bool named;
  };
  const Case cases[] = {{"installed", true, true}, {"build-tree", false, false}};
  for (const Case& c : cases) {
    GObjectPtr<GtkIconTheme> theme = theme_of(root / c.name, c.theme_has_icon);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    set_window_icon(GTK_WINDOW(window), theme.get(), "com.orvexa.app", fallback.get());
    const gchar* name = gtk_window_get_icon_name(GTK_WINDOW(window));
    EXPECT_EQ(name != nullptr && std::string(name) == "com.orvexa.app", c.named) << c.name;
    EXPECT_EQ(gtk_window_get_icon(GTK_WINDOW(window)) == fallback.get(), !c.named) << c.name;
    gtk_widget_destroy(window);
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace orvexa::host::gtk
