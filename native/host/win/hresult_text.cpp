#include "host/win/hresult_text.h"

#include <cstdio>

#include "platform/system_message.h"

namespace orvexa::host::win {

std::string hresult_text(HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  return platform::system_message(static_cast<int>(result)) + " (" + code + ")";
}

}  // namespace orvexa::host::win
