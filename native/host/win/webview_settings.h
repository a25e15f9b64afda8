#pragma once

#include <WebView2.h>

#include <optional>
#include <string>
#include <string_view>

namespace orvexa::host::win {

// The web view's settings: zoom by keys and wheel off, developer tools off unless asked for.
HRESULT apply_webview_settings(ICoreWebView2Settings* settings, bool developer_tools);

// The engine's data folder: `identifier` inside the user's local application-data folder, or
// nothing when the system does not tell that folder.
std::optional<std::wstring> engine_data_folder(std::string_view identifier);

}  // namespace orvexa::host::win
