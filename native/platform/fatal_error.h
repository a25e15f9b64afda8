#pragma once

#include <source_location>
#include <string_view>

namespace orvexa::platform {

// Writes the fatal-error report (the thread's name, the source location and the message) to
// standard error and ends the process at once: nothing is unwound, no clean-up runs.
[[noreturn]] void fatal_error(std::string_view message,
                              std::source_location where = std::source_location::current());

}  // namespace orvexa::platform
