#include "platform/wide_text_win.h"

#include <windows.h>

#include <climits>

#include "platform/system_message.h"

namespace orvexa::platform {

Result<std::wstring, ProcessFailure> to_wide(std::string_view text) {
  using Outcome = Result<std::wstring, ProcessFailure>;
  if (text.empty()) return Outcome::success(std::wstring());
  if (text.size() > INT_MAX) {
    return Outcome::failure({ERROR_INVALID_PARAMETER, system_message(ERROR_INVALID_PARAMETER)});
  }
  const int size = static_cast<int>(text.size());
  const int length =
      ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (length == 0) {
    const int code = static_cast<int>(::GetLastError());
    return Outcome::failure({code, system_message(code)});
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
  return Outcome::success(std::move(wide));
}

std::string to_utf8(std::wstring_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

}  // namespace orvexa::platform
