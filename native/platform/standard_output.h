#pragma once

#include <string_view>

namespace orvexa::platform {

// Writes `text` to standard output as one unit (a single write where the system allows).
// A closed or broken standard output is ignored: the call never fails and never ends the process.
void write_standard_output(std::string_view text);

// The same for standard error.
void write_standard_error(std::string_view text);

}  // namespace orvexa::platform
