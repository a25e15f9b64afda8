#pragma once

#include <string_view>

namespace orvexa::platform {

// Writes the fatal-error report (the thread's name, the source location and the message) to
// standard error and ends the process at once: nothing is unwound, no clean-up runs.
// The default arguments name the caller's location (both GCC and clang evaluate them there).
[[noreturn]] void fatal_error(std::string_view message, const char* file = __builtin_FILE(),
                              int line = __builtin_LINE());

}  // namespace orvexa::platform
