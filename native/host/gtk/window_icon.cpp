#include "host/gtk/window_icon.h"

namespace orvexa::host::gtk {

void set_window_icon(GtkWindow* window, GtkIconTheme* theme, const std::string& name,
                     GdkPixbuf* fallback) {
  if (theme != nullptr && !name.empty() && gtk_icon_theme_has_icon(theme, name.c_str())) {
    gtk_window_set_icon_name(window, name.c_str());
  } else if (fallback != nullptr) {
    gtk_window_set_icon(window, fallback);
  }
}

}  // namespace orvexa::host::gtk
