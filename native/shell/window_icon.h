#pragma once

#include "host/host_app.h"

namespace orvexa::shell {

// The default window icon, decoded from icons/icon.ico when the program is built.
host::WindowIcon window_icon();

}  // namespace orvexa::shell
