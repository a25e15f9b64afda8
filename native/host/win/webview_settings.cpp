#include "host/win/webview_settings.h"

#include <shlobj.h>

#include "host/win/co_task_text.h"
#include "host/win/com_ptr.h"

namespace orvexa::host::win {

HRESULT apply_webview_settings(ICoreWebView2Settings* settings, bool developer_tools) {
  if (settings == nullptr) return E_POINTER;
  // Ctrl with plus, minus or the wheel does not zoom the page; no status bar shows link
  // addresses at the bottom.
  HRESULT result = settings->put_IsZoomControlEnabled(FALSE);
  if (SUCCEEDED(result)) result = settings->put_AreDevToolsEnabled(developer_tools ? TRUE : FALSE);
  if (SUCCEEDED(result)) result = settings->put_IsStatusBarEnabled(FALSE);
  if (FAILED(result)) return result;
  // The browser's own keys (print, find, reload, …) are off; copying a selection still works,
  // since the runtime leaves the editing keys alone.
  if (auto keys = ComPtr<ICoreWebView2Settings>(settings).query<ICoreWebView2Settings3>(
          IID_ICoreWebView2Settings3)) {
    result = keys->put_AreBrowserAcceleratorKeysEnabled(FALSE);
    if (FAILED(result)) return result;
  }
  // Neither a pinch nor a swipe zooms or navigates the page.
  if (auto pinch = ComPtr<ICoreWebView2Settings>(settings).query<ICoreWebView2Settings5>(
          IID_ICoreWebView2Settings5)) {
    result = pinch->put_IsPinchZoomEnabled(FALSE);
    if (FAILED(result)) return result;
  }
  if (auto swipe = ComPtr<ICoreWebView2Settings>(settings).query<ICoreWebView2Settings6>(
          IID_ICoreWebView2Settings6)) {
    result = swipe->put_IsSwipeNavigationEnabled(FALSE);
  }
  return result;
}

std::optional<std::wstring> engine_data_folder(std::string_view identifier) {
  CoTaskText local;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, local.put()))) {
    return std::nullopt;
  }
  auto name = platform::to_wide(identifier);
  if (!name || name.value().empty()) return std::nullopt;
  std::wstring folder = local.get();
  if (folder.empty()) return std::nullopt;
  if (folder.back() != L'\\') folder += L'\\';
  return folder + name.value();
}

}  // namespace orvexa::host::win
