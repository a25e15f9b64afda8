#pragma once

#include <windows.h>

#include "platform/deadline.h"

namespace orvexa::platform {

// Milliseconds left until `deadline` for the Windows wait functions. poll_timeout gives at most
// INT_MAX, so the result is never INFINITE (all bits set), which would mean no limit at all.
inline DWORD wait_timeout(const Deadline& deadline) {
  return static_cast<DWORD>(poll_timeout(deadline));
}

}  // namespace orvexa::platform
