#pragma once

#include <string_view>

namespace orvexa::platform {

// The status a start ends with after the user has been told why it failed.
inline constexpr unsigned told_failure_status = 1;

// Ends a start whose failure the user has already been told about (in a message box): writes
// the same report as the fatal stop to standard error, then ends the process at once with
// `told_failure_status`. Unlike the fail-fast stop it raises no exception, so Windows records no
// application crash and no debugger is started for it; nothing is unwound and no clean-up runs.
[[noreturn]] void told_failure_exit(std::string_view message, const char* file = __builtin_FILE(),
                                    int line = __builtin_LINE());

}  // namespace orvexa::platform
