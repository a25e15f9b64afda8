#pragma once

#include <WebView2.h>

#include <string>

#include "common/result.h"

namespace orvexa::host::win {

// The SDK's environment factory, as its header declares it.
using CreateEnvironmentCall = decltype(&CreateCoreWebView2EnvironmentWithOptions);

// Loads WebView2Loader.dll from the program's own folder (never from the search path) and finds
// the environment factory in it. The module stays loaded for the rest of the process: the web
// view's objects call into it until the process ends.
Result<CreateEnvironmentCall, std::string> load_webview2_loader();

}  // namespace orvexa::host::win
