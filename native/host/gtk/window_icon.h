#pragma once

#include <gtk/gtk.h>

#include <string>

namespace orvexa::host::gtk {

// Gives `window` its icon: `name` from `theme` where the theme has it (the installed program,
// whose package puts the icon into the theme in every size the shell may draw), or else the
// built-in pixels of `fallback` (running from the build tree). Either may be missing.
void set_window_icon(GtkWindow* window, GtkIconTheme* theme, const std::string& name,
                     GdkPixbuf* fallback);

}  // namespace orvexa::host::gtk
