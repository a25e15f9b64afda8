#include "host/win/environment_options.h"

#include <objbase.h>

namespace orvexa::host::win {

namespace {

// A copy the caller frees with CoTaskMemFree, as the interface's getters hand out text.
HRESULT hand_out(const std::wstring& text, LPWSTR* value) {
  if (value == nullptr) return E_POINTER;
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  *value = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (*value == nullptr) return E_OUTOFMEMORY;
  text.copy(*value, text.size());
  (*value)[text.size()] = L'\0';
  return S_OK;
}

HRESULT take(LPCWSTR value, std::wstring& into) {
  into = value != nullptr ? value : L"";
  return S_OK;
}

}  // namespace

EnvironmentOptions::EnvironmentOptions(std::wstring language)
    : language_(std::move(language)), target_version_(ORVEXA_WEBVIEW2_TARGET_VERSION) {}

HRESULT EnvironmentOptions::QueryInterface(REFIID id, void** object) {
  if (object == nullptr) return E_POINTER;
  if (id == IID_IUnknown || id == IID_ICoreWebView2EnvironmentOptions) {
    *object = static_cast<ICoreWebView2EnvironmentOptions*>(this);
    AddRef();
    return S_OK;
  }
  // The later option interfaces are left to the runtime's defaults.
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG EnvironmentOptions::AddRef() { return ++references_; }

ULONG EnvironmentOptions::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT EnvironmentOptions::get_AdditionalBrowserArguments(LPWSTR* value) {
  return hand_out(additional_arguments_, value);
}
HRESULT EnvironmentOptions::put_AdditionalBrowserArguments(LPCWSTR value) {
  return take(value, additional_arguments_);
}
HRESULT EnvironmentOptions::get_Language(LPWSTR* value) { return hand_out(language_, value); }
HRESULT EnvironmentOptions::put_Language(LPCWSTR value) { return take(value, language_); }
HRESULT EnvironmentOptions::get_TargetCompatibleBrowserVersion(LPWSTR* value) {
  return hand_out(target_version_, value);
}
HRESULT EnvironmentOptions::put_TargetCompatibleBrowserVersion(LPCWSTR value) {
  return take(value, target_version_);
}
HRESULT EnvironmentOptions::get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) {
  if (allow == nullptr) return E_POINTER;
  *allow = single_sign_on_;
  return S_OK;
}
HRESULT EnvironmentOptions::put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) {
  single_sign_on_ = allow;
  return S_OK;
}

}  // namespace orvexa::host::win
