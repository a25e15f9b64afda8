#include "controller_options.h"

#include <cwctype>

namespace orvexa::runtime_sim {

ControllerOptions::ControllerOptions()
    : ComObject({IID_ICoreWebView2ControllerOptions, IID_ICoreWebView2ControllerOptions2,
                 IID_ICoreWebView2ControllerOptions3}) {}

HRESULT ControllerOptions::get_ProfileName(LPWSTR* value) { return hand_out_text(profile_, value); }
HRESULT ControllerOptions::put_ProfileName(LPCWSTR value) {
  profile_ = value != nullptr ? value : L"";
  return S_OK;
}
HRESULT ControllerOptions::get_IsInPrivateModeEnabled(BOOL* value) {
  if (value == nullptr) return E_POINTER;
  *value = in_private_ ? TRUE : FALSE;
  return S_OK;
}
HRESULT ControllerOptions::put_IsInPrivateModeEnabled(BOOL value) {
  in_private_ = value != FALSE;
  return S_OK;
}
HRESULT ControllerOptions::get_ScriptLocale(LPWSTR* value) {
  return hand_out_text(script_locale_, value);
}
HRESULT ControllerOptions::put_ScriptLocale(LPCWSTR value) {
  script_locale_ = value != nullptr ? value : L"";
  return S_OK;
}

HRESULT ControllerOptions::get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* value) {
  if (value == nullptr) return E_POINTER;
  *value = background.value_or(COREWEBVIEW2_COLOR{255, 255, 255, 255});
  return S_OK;
}

HRESULT ControllerOptions::put_DefaultBackgroundColor(COREWEBVIEW2_COLOR value) {
  // As the controller's own property: only opaque or fully transparent colours.
  if (value.A != 0 && value.A != 255) return E_INVALIDARG;
  background = value;
  return S_OK;
}

std::optional<COREWEBVIEW2_COLOR> background_from_environment_variable() {
  wchar_t text[64] = {};
  const DWORD length = GetEnvironmentVariableW(L"WEBVIEW2_DEFAULT_BACKGROUND_COLOR", text, 64);
  if (length == 0 || length >= 64) return std::nullopt;
  std::wstring digits(text, length);
  if (digits.starts_with(L"0x") || digits.starts_with(L"0X")) digits.erase(0, 2);
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  for (wchar_t digit : digits) {
    if (!std::iswxdigit(digit)) return std::nullopt;
  }
  const unsigned long argb = std::stoul(digits, nullptr, 16);
  return COREWEBVIEW2_COLOR{.A = static_cast<BYTE>(argb >> 24),
                            .R = static_cast<BYTE>(argb >> 16),
                            .G = static_cast<BYTE>(argb >> 8),
                            .B = static_cast<BYTE>(argb)};
}

}  // namespace orvexa::runtime_sim
