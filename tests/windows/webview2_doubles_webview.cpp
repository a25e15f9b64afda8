/*
 * Backs the web-view double's working methods: posts and reloads are recorded in public fields for
 * a test to read, while settings and source go the other way, from the test to the caller.
 */
#include "webview2_doubles_webview.h"

#include <cstring>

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

HRESULT WebViewDouble::get_Source(LPWSTR* value) {
  if (value == nullptr) return E_POINTER;
  // The extra one is the terminating null: L"about:blank" has 11 characters, so 12 * 2 = 24 bytes.
  const std::size_t bytes = (source.size() + 1) * sizeof(wchar_t);
  *value = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (*value == nullptr) return E_OUTOFMEMORY;
  std::memcpy(*value, source.c_str(), bytes);
  return S_OK;
}

HRESULT WebViewDouble::PostWebMessageAsString(LPCWSTR text) {
  if (text == nullptr) return E_INVALIDARG;
  posted_strings.emplace_back(text);
  return S_OK;
}

}  // namespace orvexa::host::win
