#include <windows.h>

#include <string>

#include "platform/executable_directory.h"
#include "platform/system_message.h"
#include "platform/wide_text_win.h"

namespace orvexa::platform {

Result<std::string, ProcessFailure> executable_directory() {
  // GetModuleFileNameW cuts a long path short and fills the buffer; grow it until the path fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      const int code = static_cast<int>(::GetLastError());
      return Result<std::string, ProcessFailure>::failure({code, system_message(code)});
    }
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t separator = path.find_last_of(L"\\/");
  if (separator != std::wstring::npos) path.resize(separator);
  return Result<std::string, ProcessFailure>::success(to_utf8(path));
}

}  // namespace orvexa::platform
