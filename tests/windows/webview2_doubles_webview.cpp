#include "webview2_doubles_webview.h"

namespace orvexa::host::win {

WebViewDouble::WebViewDouble() : ComObject(IID_ICoreWebView2) {}

HRESULT WebViewDouble::get_Settings(ICoreWebView2Settings** value) {
  if (value == nullptr) return E_POINTER;
  *value = settings.get();
  settings->AddRef();
  return S_OK;
}

HRESULT WebViewDouble::Reload() {
  ++reloads;
  return S_OK;
}

HRESULT WebViewDouble::PostWebMessageAsJson(LPCWSTR json) {
  if (json == nullptr) return E_INVALIDARG;
  posted_json.emplace_back(json);
  return S_OK;
}

HRESULT WebViewDouble::PostWebMessageAsString(LPCWSTR text) {
  if (text == nullptr) return E_INVALIDARG;
  posted_strings.emplace_back(text);
  return S_OK;
}

}  // namespace orvexa::host::win
