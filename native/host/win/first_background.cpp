#include "host/win/first_background.h"

#include <cwchar>

#include "host/win/com_ptr.h"

namespace orvexa::host::win {

void set_first_background_variable(COREWEBVIEW2_COLOR colour) {
  // Alpha first, as the variable's reference reads it.
  wchar_t value[16] = {};
  std::swprintf(value, 16, L"0x%02X%02X%02X%02X", colour.A, colour.R, colour.G, colour.B);
  SetEnvironmentVariableW(L"WEBVIEW2_DEFAULT_BACKGROUND_COLOR", value);
}

HRESULT create_controller_with_background(
    ICoreWebView2Environment* environment, HWND parent, COREWEBVIEW2_COLOR colour,
    ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* completed) {
  auto with_options = ComPtr<ICoreWebView2Environment>(environment)
                          .query<ICoreWebView2Environment10>(IID_ICoreWebView2Environment10);
  ComPtr<ICoreWebView2ControllerOptions> options;
  if (with_options && SUCCEEDED(with_options->CreateCoreWebView2ControllerOptions(options.put())) &&
      options) {
    if (auto coloured =
            options.query<ICoreWebView2ControllerOptions3>(IID_ICoreWebView2ControllerOptions3);
        coloured && SUCCEEDED(coloured->put_DefaultBackgroundColor(colour))) {
      return with_options->CreateCoreWebView2ControllerWithOptions(parent, options.get(),
                                                                   completed);
    }
  }
  return environment->CreateCoreWebView2Controller(parent, completed);
}

}  // namespace orvexa::host::win
