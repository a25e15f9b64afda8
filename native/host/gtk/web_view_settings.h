#pragma once

#include <webkit2/webkit2.h>

namespace orvexa::host::gtk {

// The engine settings of the window's web view: rendering in software, no developer tools, and
// every feature the page does not use turned off (full screen, media, audio, WebGL, WebRTC,
// storage, the page cache). JavaScript and what the page draws with stay on.
WebKitSettings* make_web_view_settings();

}  // namespace orvexa::host::gtk
