#pragma once

#include <windows.h>

#include <functional>

namespace orvexa::testing {

// Runs the calling thread's messages until `done` holds or `timeout_ms` has passed; says
// whether it held.
inline bool pump_until(const std::function<bool()>& done, DWORD timeout_ms) {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  for (;;) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (done()) return true;
    if (GetTickCount64() >= deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

// Runs the calling thread's messages for `ms`.
inline void pump_for(DWORD ms) {
  pump_until([] { return false; }, ms);
}

}  // namespace orvexa::testing
