#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace orvexa::host::gtk {

// The text the window shows in place of its page when the engine keeps failing.
// Chinese, like every text of the page it stands in for: "The page cannot be shown: the web
// engine stopped again and again. Close the window and open Orvexa again."
inline constexpr char page_lost_message[] =
    "页面无法显示：网页引擎多次意外停止。请关闭窗口后重新打开 Orvexa。";

// When the web process of `view` ends (a crash, a kill, the memory limit), loads `start_uri`
// again in a new one, so the page mounts afresh and shows its cards. At most 3 times a minute:
// past that the window shows page_lost_message in place of the page, and closing it still ends
// the program.
void recover_from_engine_failures(GtkWindow* window, WebKitWebView* view, std::string start_uri);

}  // namespace orvexa::host::gtk
