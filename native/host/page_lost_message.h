#pragma once

namespace orvexa::host {

// The text a window shows in place of its page when the web engine keeps failing.
// Chinese, like every text of the page it stands in for: "The page cannot be shown: the web
// engine stopped again and again. Close the window and open Orvexa again."
inline constexpr char page_lost_message[] =
    "页面无法显示：网页引擎多次意外停止。请关闭窗口后重新打开 Orvexa。";

// The text a window shows in place of its page when the page cannot be loaded at all: "The page
// cannot be shown: it could not be loaded. Close the window and open Orvexa again."
inline constexpr char page_load_failed_message[] =
    "页面无法显示：页面未能加载。请关闭窗口后重新打开 Orvexa。";

}  // namespace orvexa::host
