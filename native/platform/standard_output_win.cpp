#include <windows.h>

#include <algorithm>

#include "platform/standard_output.h"

namespace orvexa::platform {

namespace {

// One WriteFile carries the whole text; the loop only finishes a write the system cut short.
// A missing handle or a failed write is ignored, and the caller's last error is left as it was.
void write_whole(DWORD which, std::string_view text) {
  const DWORD saved_error = ::GetLastError();
  const HANDLE handle = ::GetStdHandle(which);
  const char* data = text.data();
  std::size_t left = text.size();
  while (handle != nullptr && handle != INVALID_HANDLE_VALUE && left > 0) {
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(left, 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(handle, data, size, &written, nullptr) || written == 0) break;
    data += written;
    left -= written;
  }
  ::SetLastError(saved_error);
}

}  // namespace

void write_standard_output(std::string_view text) { write_whole(STD_OUTPUT_HANDLE, text); }

void write_standard_error(std::string_view text) { write_whole(STD_ERROR_HANDLE, text); }

}  // namespace orvexa::platform
