#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "host/page_lost_message.h"

namespace orvexa::host::gtk {

using host::page_load_failed_message;
using host::page_lost_message;

// When the web process of `view` ends (a crash, a kill, the memory limit), loads `start_uri`
// again in a new one, so the page mounts afresh and shows its cards. At most 3 times a minute:
// past that the window shows page_lost_message in place of the page, and closing it still ends
// the program. A load of the top frame that fails (not one merely stopped or replaced by
// another) shows page_load_failed_message instead of the engine's own error page.
void recover_from_engine_failures(GtkWindow* window, WebKitWebView* view, std::string start_uri);

}  // namespace orvexa::host::gtk
