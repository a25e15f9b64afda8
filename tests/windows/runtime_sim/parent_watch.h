#pragma once

#include <windows.h>

#include <functional>

namespace orvexa::runtime_sim {

// Runs `abort` from the parent's destruction (a hidden child's WM_DESTROY, so before the
// parent's DestroyWindow returns) unless the returned cancel function has run first.
std::function<void()> on_parent_destroyed(HWND parent, std::function<void()> abort);

}  // namespace orvexa::runtime_sim
