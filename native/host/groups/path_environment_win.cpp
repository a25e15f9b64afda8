#include <windows.h>
// After windows.h: the shell's headers need its types.
#include <knownfolders.h>
#include <shlobj.h>

#include <memory>
#include <string>

#include "host/groups/path_environment.h"
#include "host/groups/windows_path_text.h"
#include "platform/wide_text_win.h"

namespace orvexa::host {

namespace {

struct TaskMemoryFree {
  void operator()(wchar_t* text) const { ::CoTaskMemFree(text); }
};

// The folder's path, or "" when the system has none for this user. The buffer the call hands
// out is freed whether the call succeeds or not.
std::string known_folder(REFKNOWNFOLDERID id) {
  PWSTR raw = nullptr;
  const HRESULT result = ::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &raw);
  const std::unique_ptr<wchar_t, TaskMemoryFree> folder(raw);
  if (FAILED(result) || folder == nullptr) return "";
  return platform::to_utf8(folder.get());
}

// Calls `fill(size, buffer)`, which answers the length it wrote or, when the buffer is too
// small, the size it needs with the terminating null; the result grows until it fits.
template <class Fill>
std::string system_text(Fill fill) {
  std::wstring buffer(MAX_PATH + 1, L'\0');
  for (int tries = 0; tries < 4; ++tries) {
    const DWORD length = fill(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0) return "";
    if (length < buffer.size()) return platform::to_utf8(std::wstring_view(buffer.data(), length));
    buffer.assign(length, L'\0');
  }
  return "";
}

}  // namespace

PathEnvironment current_path_environment() {
  PathEnvironment environment;
  environment.home = known_folder(FOLDERID_Profile);
  environment.config_home = known_folder(FOLDERID_RoamingAppData);
  environment.data_home = environment.config_home;
  environment.local_data_home = known_folder(FOLDERID_LocalAppData);
  environment.cache_home = environment.local_data_home;
  environment.temp = windows_path::without_trailing_separators(
      system_text([](DWORD size, wchar_t* buffer) { return ::GetTempPathW(size, buffer); }));
  environment.current_directory =
      system_text([](DWORD size, wchar_t* buffer) { return ::GetCurrentDirectoryW(size, buffer); });
  return environment;
}

}  // namespace orvexa::host
