#pragma once

#include <WebView2.h>

#include <string_view>

namespace orvexa::host::win {

// Whether a navigation may go to `uri`: only addresses on the application origin may.
bool navigation_allowed(std::wstring_view uri);

// NavigationStarting and FrameNavigationStarting: cancels a navigation off the application
// origin.
HRESULT guard_navigation(ICoreWebView2NavigationStartingEventArgs* arguments);

// NewWindowRequested: no page opens a window of its own; the request is marked handled, so the
// web view opens nothing. Outward links go through the opener.
HRESULT refuse_new_window(ICoreWebView2NewWindowRequestedEventArgs* arguments);

}  // namespace orvexa::host::win
