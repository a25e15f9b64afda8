#include "settings.h"

#include "event_log.h"

namespace orvexa::runtime_sim {

Settings::Settings()
    : ComObject({IID_ICoreWebView2Settings, IID_ICoreWebView2Settings2, IID_ICoreWebView2Settings3,
                 IID_ICoreWebView2Settings4, IID_ICoreWebView2Settings5,
                 IID_ICoreWebView2Settings6}),
      // The reference's defaults: everything on except saving passwords.
      values_{{"IsScriptEnabled", true},
              {"IsWebMessageEnabled", true},
              {"AreDefaultScriptDialogsEnabled", true},
              {"IsStatusBarEnabled", true},
              {"AreDevToolsEnabled", true},
              {"AreDefaultContextMenusEnabled", true},
              {"AreHostObjectsAllowed", true},
              {"IsZoomControlEnabled", true},
              {"IsBuiltInErrorPageEnabled", true},
              {"AreBrowserAcceleratorKeysEnabled", true},
              {"IsPasswordAutosaveEnabled", false},
              {"IsGeneralAutofillEnabled", true},
              {"IsPinchZoomEnabled", true},
              {"IsSwipeNavigationEnabled", true}},
      user_agent_(
          L"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like "
          L"Gecko) Chrome/120.0.0.0 Safari/537.36 Edg/120.0.0.0") {}

nlohmann::json Settings::snapshot() const {
  nlohmann::json all = nlohmann::json::object();
  for (const auto& [name, value] : values_) all[name] = value;
  return all;
}

HRESULT Settings::get(const char* name, BOOL* value) const {
  if (closed) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  if (value == nullptr) return E_POINTER;
  *value = values_.at(name) ? TRUE : FALSE;
  return S_OK;
}

HRESULT Settings::put(const char* name, BOOL value) {
  if (closed) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  values_[name] = value != FALSE;
  log_event("setting", {{"name", name}, {"value", value != FALSE}});
  return S_OK;
}

#define ORVEXA_SIM_SETTING(Name)                                          \
  HRESULT Settings::get_##Name(BOOL* value) { return get(#Name, value); } \
  HRESULT Settings::put_##Name(BOOL value) { return put(#Name, value); }

ORVEXA_SIM_SETTING(IsScriptEnabled)
ORVEXA_SIM_SETTING(IsWebMessageEnabled)
ORVEXA_SIM_SETTING(AreDefaultScriptDialogsEnabled)
ORVEXA_SIM_SETTING(IsStatusBarEnabled)
ORVEXA_SIM_SETTING(AreDevToolsEnabled)
ORVEXA_SIM_SETTING(AreDefaultContextMenusEnabled)
ORVEXA_SIM_SETTING(AreHostObjectsAllowed)
ORVEXA_SIM_SETTING(IsZoomControlEnabled)
ORVEXA_SIM_SETTING(IsBuiltInErrorPageEnabled)
ORVEXA_SIM_SETTING(AreBrowserAcceleratorKeysEnabled)
ORVEXA_SIM_SETTING(IsPasswordAutosaveEnabled)
ORVEXA_SIM_SETTING(IsGeneralAutofillEnabled)
ORVEXA_SIM_SETTING(IsPinchZoomEnabled)
ORVEXA_SIM_SETTING(IsSwipeNavigationEnabled)

#undef ORVEXA_SIM_SETTING

HRESULT Settings::get_UserAgent(LPWSTR* value) {
  if (closed) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  return hand_out_text(user_agent_, value);
}

HRESULT Settings::put_UserAgent(LPCWSTR value) {
  if (closed) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  if (value == nullptr) return E_INVALIDARG;
  user_agent_ = value;
  log_event("setting", {{"name", "UserAgent"}, {"value", utf8(value)}});
  return S_OK;
}

}  // namespace orvexa::runtime_sim
