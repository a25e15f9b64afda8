#pragma once

#include <string>

#include "common/result.h"
#include "platform/process.h"

namespace orvexa::platform {

// The folder that holds the running executable, as an absolute path without a trailing slash.
// Programs that ship beside it (the report stand-in) are found there.
Result<std::string, ProcessFailure> executable_directory();

}  // namespace orvexa::platform
