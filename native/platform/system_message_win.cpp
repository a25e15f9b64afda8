#include <windows.h>

#include <string>

#include "platform/system_message.h"
#include "platform/wide_text_win.h"

namespace orvexa::platform {

namespace {

// Frees the buffer FormatMessageW allocates.
class LocalBuffer {
 public:
  ~LocalBuffer() {
    if (text_ != nullptr) ::LocalFree(text_);
  }
  wchar_t** address() { return &text_; }
  const wchar_t* get() const { return text_; }

 private:
  wchar_t* text_ = nullptr;
};

}  // namespace

std::string system_message(int code) {
  const DWORD saved_error = ::GetLastError();
  LocalBuffer buffer;
  // Language 0 lets the system pick its own language, falling back to English.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(buffer.address()), 0,
      nullptr);
  std::string message = length > 0 ? to_utf8(std::wstring_view(buffer.get(), length)) : "";
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
    message.pop_back();
  }
  if (message.empty()) message = "Unknown error " + std::to_string(code);
  ::SetLastError(saved_error);
  return message;
}

}  // namespace orvexa::platform
