#pragma once

#include <WebView2.h>

#include <optional>
#include <string>
#include <string_view>

namespace orvexa::host::win {

// The web view's settings, those of an application rather than a browser: no zoom by keys,
// wheel or pinch, no swipe navigation, no status bar, no browser keys; developer tools only when
// asked for. Settings interfaces an older runtime lacks are skipped.
HRESULT apply_webview_settings(ICoreWebView2Settings* settings, bool developer_tools);

// The engine's data folder: `identifier` inside the user's local application-data folder, or
// nothing when the system does not tell that folder.
std::optional<std::wstring> engine_data_folder(std::string_view identifier);

}  // namespace orvexa::host::win
