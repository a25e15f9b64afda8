#include "host/win/webview_settings.h"

#include <shlobj.h>

#include "host/win/co_task_text.h"

namespace orvexa::host::win {

HRESULT apply_webview_settings(ICoreWebView2Settings* settings, bool developer_tools) {
  if (settings == nullptr) return E_POINTER;
  // Ctrl with plus, minus or the wheel does not zoom the page.
  HRESULT result = settings->put_IsZoomControlEnabled(FALSE);
  if (SUCCEEDED(result)) result = settings->put_AreDevToolsEnabled(developer_tools ? TRUE : FALSE);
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
