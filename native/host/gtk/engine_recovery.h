#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "host/host_app.h"

namespace orvexa::host::gtk {

// When the web process of `view` ends (a crash, a kill, the memory limit), loads `start_uri`
// again in a new one, so the page mounts afresh and shows its cards. At most 3 times a minute:
// past that the window shows the texts' page_lost in place of the page, and closing it still
// ends the program. A load of the top frame that fails (not one merely stopped or replaced by
// another) shows their page_load_failed instead of the engine's own error page.
void recover_from_engine_failures(GtkWindow* window, WebKitWebView* view, std::string start_uri,
                                  const HostTexts& texts);

}  // namespace orvexa::host::gtk
