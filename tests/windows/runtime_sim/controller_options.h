#pragma once

#include <WebView2.h>

#include <optional>
#include <string>

#include "com_object.h"

namespace orvexa::runtime_sim {

// What ICoreWebView2Environment10::CreateCoreWebView2ControllerOptions hands out: the profile,
// private mode, the script locale and the default background a new controller starts with.
class ControllerOptions final : public ComObject<ICoreWebView2ControllerOptions3> {
 public:
  ControllerOptions();

  // The background asked for, if any.
  std::optional<COREWEBVIEW2_COLOR> background;

  HRESULT STDMETHODCALLTYPE get_ProfileName(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_ProfileName(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_IsInPrivateModeEnabled(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_IsInPrivateModeEnabled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_ScriptLocale(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_ScriptLocale(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* value) override;
  HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(COREWEBVIEW2_COLOR value) override;

 private:
  std::wstring profile_;
  bool in_private_ = false;
  std::wstring script_locale_;
};

// The colour WEBVIEW2_DEFAULT_BACKGROUND_COLOR names, as the reference reads it: hexadecimal
// digits, optionally after "0x", the first two the alpha (fewer than 8 digits leave it 00).
std::optional<COREWEBVIEW2_COLOR> background_from_environment_variable();

}  // namespace orvexa::runtime_sim
