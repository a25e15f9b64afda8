#pragma once

#include <WebView2.h>
#include <windows.h>

namespace orvexa::host::win {

// The web view shows `colour`, not white, from its very first frame (WebView2 paints white while
// it loads otherwise, which flashes in a dark window). Two ways, for old and new runtimes:

// Names `colour` in WEBVIEW2_DEFAULT_BACKGROUND_COLOR, which every runtime reads as the first
// background of its controllers: set before an environment is made, and again before each new
// one, so a web view made anew after the theme changed starts in the new colour.
void set_first_background_variable(COREWEBVIEW2_COLOR colour);

// Asks `environment` for a controller in `parent` whose first background is `colour`, through
// ICoreWebView2ControllerOptions3 where the runtime has it (1.0.3296 and later); an older
// runtime is asked without options and keeps the variable's colour.
HRESULT create_controller_with_background(
    ICoreWebView2Environment* environment, HWND parent, COREWEBVIEW2_COLOR colour,
    ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* completed);

}  // namespace orvexa::host::win
