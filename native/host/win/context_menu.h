#pragma once

#include <WebView2.h>

namespace orvexa::host::win {

// ContextMenuRequested: the menu of an application, not a browser's. On selected text it offers
// only the runtime's Copy item, so an address can still be copied; anywhere else (background,
// images, links) no menu opens at all.
HRESULT limit_context_menu(ICoreWebView2ContextMenuRequestedEventArgs* arguments);

}  // namespace orvexa::host::win
