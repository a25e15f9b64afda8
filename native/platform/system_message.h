#pragma once

#include <string>

namespace orvexa::platform {

// The operating system's message text for an error code, without a trailing line break.
std::string system_message(int code);

}  // namespace orvexa::platform
