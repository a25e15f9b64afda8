#include "host/gtk/colour_scheme.h"

#include <cctype>
#include <string>

namespace orvexa::host::gtk {

namespace {

bool names_dark(const char* name) {
  if (name == nullptr) return false;
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("dark") != std::string::npos;
}

// The page's panel colours: #f6f6f6 light, #2f2f2f dark. The engine truncates each channel to
// 8 bits, so the level is given a quarter step above its value (47/255 would come out as 46).
void paint_background(WebKitWebView* view) {
  const int value = prefers_dark(gtk_widget_get_settings(GTK_WIDGET(view))) ? 0x2f : 0xf6;
  const double level = (value + 0.25) / 255.0;
  const GdkRGBA colour{level, level, level, 1.0};
  webkit_web_view_set_background_color(view, &colour);
}

void on_settings_changed(GtkSettings*, GParamSpec*, gpointer view) {
  paint_background(WEBKIT_WEB_VIEW(view));
}

}  // namespace

bool prefers_dark(GtkSettings* settings) {
  gboolean prefer_dark = FALSE;
  gchar* theme_name = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name",
               &theme_name, nullptr);
  const bool dark = prefer_dark || names_dark(theme_name) || names_dark(g_getenv("GTK_THEME"));
  g_free(theme_name);
  return dark;
}

void follow_colour_scheme(WebKitWebView* view) {
  paint_background(view);
  GtkSettings* settings = gtk_widget_get_settings(GTK_WIDGET(view));
  for (const char* signal :
       {"notify::gtk-application-prefer-dark-theme", "notify::gtk-theme-name"}) {
    g_signal_connect_object(settings, signal, G_CALLBACK(on_settings_changed), view,
                            G_CONNECT_DEFAULT);
  }
}

}  // namespace orvexa::host::gtk
