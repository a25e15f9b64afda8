#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "common/result.h"
#include "host/gtk/command_bridge.h"
#include "host/host_app.h"

namespace orvexa::host::gtk {

// One open window and its web view. GTK owns both; they live until the window is destroyed.
struct HostWindow {
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
};

struct HostWindowSetup {
  const WindowConfig* config = nullptr;
  WebKitWebContext* context = nullptr;  // shared by the application's web views
  GdkPixbuf* icon = nullptr;            // may be null
  std::string icon_name;                // the icon theme's name for it
  std::string secret;                   // the launch's bridge token
  const HostTexts* texts = nullptr;     // the page's language and what the host says itself
  std::vector<std::string> page_scripts;
  BridgeDispatch dispatch;  // takes every call of the window's page
};

// Creates the window from its configuration (content size in logical pixels, fixed when not
// resizable, centred, title, icon), its web view with the bridge, the plug-ins' page scripts,
// the navigation guard and the zoom lock, and starts loading the start page from the
// application origin. Shows it when the configuration says so.
Result<HostWindow, std::string> open_host_window(const HostWindowSetup& setup);

// The address the web view of `config` starts at (see host::start_address).
std::string start_address(const WindowConfig& config);

}  // namespace orvexa::host::gtk
