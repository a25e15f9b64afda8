#pragma once

#include <WebView2.h>

#include <string>

#include "common/result.h"

namespace orvexa::host::win {

// The loader's entry points, as the SDK's header declares them.
using CreateEnvironmentCall = decltype(&CreateCoreWebView2EnvironmentWithOptions);
using AvailableVersionCall = decltype(&GetAvailableCoreWebView2BrowserVersionString);

struct WebView2Loader {
  CreateEnvironmentCall create_environment = nullptr;
  AvailableVersionCall available_version = nullptr;
};

// Loads WebView2Loader.dll from the program's own folder (never from the search path) and finds
// its entry points. The module stays loaded for the rest of the process: the web view's objects
// call into it until the process ends.
Result<WebView2Loader, std::string> load_webview2_loader();

struct RuntimeVersion {
  std::string text;  // e.g. "120.0.2210.91"
};

// The version of the WebView2 runtime installed on the system, or the reason there is none.
Result<RuntimeVersion, std::string> installed_runtime_version(const WebView2Loader& loader);

}  // namespace orvexa::host::win
