#include "host/gtk/host_window.h"

#include <cmath>

#include "host/gtk/colour_scheme.h"
#include "host/gtk/context_menu.h"
#include "host/gtk/engine_recovery.h"
#include "host/gtk/navigation_policy.h"
#include "host/gtk/page_requests_refused.h"
#include "host/gtk/web_view_settings.h"
#include "host/gtk/window_icon.h"
#include "host/gtk/zoom_keys.h"
#include "host/start_address.h"

namespace orvexa::host::gtk {

namespace {

using WindowResult = Result<HostWindow, std::string>;

int logical_pixels(double length) { return static_cast<int>(std::lround(length)); }

WebKitWebView* make_web_view(WebKitWebContext* context) {
  WebKitSettings* settings = make_web_view_settings();
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  auto* view =
      WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings",
                                   settings, "user-content-manager", content, nullptr));
  g_object_unref(content);
  g_object_unref(settings);
  // The page has nothing to drop onto: a dropped link or file is refused, and its source is
  // told so, instead of the view navigating to it.
  gtk_drag_dest_unset(GTK_WIDGET(view));
  return view;
}

void apply_window_config(GtkWindow* window, const WindowConfig& config) {
  gtk_window_set_title(window, config.title.c_str());
  gtk_window_set_default_size(window, logical_pixels(config.width), logical_pixels(config.height));
  gtk_window_set_resizable(window, config.resizable);
  gtk_window_set_decorated(window, config.decorations);
  gtk_window_set_deletable(window, config.closable);
  gtk_window_set_focus_on_map(window, config.focus);
  if (config.centered) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
}

}  // namespace

std::string start_address(const WindowConfig& config) {
  return host::start_address(config.start_page);
}

Result<HostWindow, std::string> open_host_window(const HostWindowSetup& setup) {
  if (setup.config == nullptr || setup.context == nullptr || !setup.dispatch) {
    return WindowResult::failure("the window setup is incomplete");
  }
  const WindowConfig& config = *setup.config;
  if (!(config.width > 0) || !(config.height > 0)) {
    return WindowResult::failure("the window \"" + config.label + "\" has no size");
  }

  HostWindow opened;
  opened.window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  apply_window_config(opened.window, config);
  set_window_icon(opened.window, gtk_icon_theme_get_default(), setup.icon_name, setup.icon);

  opened.view = make_web_view(setup.context);
  if (!config.resizable) {
    // A window that cannot be resized takes its content's requested size.
    gtk_widget_set_size_request(GTK_WIDGET(opened.view), logical_pixels(config.width),
                                logical_pixels(config.height));
  }
  gtk_container_add(GTK_CONTAINER(opened.window), GTK_WIDGET(opened.view));
  follow_colour_scheme(opened.view);

  install_command_bridge(opened.view, {.secret = setup.secret,
                                       .language = setup.texts->language,
                                       .window_label = config.label,
                                       .webview_label = config.label,
                                       .dispatch = setup.dispatch});
  for (const std::string& script : setup.page_scripts) inject_page_script(opened.view, script);
  guard_navigation(opened.view);
  if (!config.zoom_hotkeys_enabled) disable_zoom_keys(opened.view);
  limit_context_menu(opened.view);
  refuse_page_requests(opened.view);
  recover_from_engine_failures(opened.window, opened.view, start_address(config), *setup.texts);

  webkit_web_view_load_uri(opened.view, start_address(config).c_str());
  gtk_widget_show(GTK_WIDGET(opened.view));
  if (config.visible) gtk_window_present(opened.window);
  return WindowResult::success(opened);
}

}  // namespace orvexa::host::gtk
