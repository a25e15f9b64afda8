#pragma once

// The path texts of the system the program runs on: Windows paths on Windows, POSIX paths
// elsewhere. Both sets build everywhere, so each is tested on every platform.
#ifdef _WIN32
#include "host/groups/windows_path_text.h"
#else
#include "host/groups/posix_path_text.h"
#endif

namespace orvexa::host {

#ifdef _WIN32
namespace native_path = windows_path;
#else
namespace native_path = posix_path;
#endif

}  // namespace orvexa::host
