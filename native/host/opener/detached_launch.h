#pragma once

#include <string>
#include <vector>

#include "host/opener/system_opener.h"

namespace orvexa::host {

// Starts `program` (an absolute path) with `arguments` as they stand, in a session of its own,
// with standard streams on /dev/null and no inherited descriptors, and does not wait for it:
// the program is reparented at once, so it leaves no zombie. No shell is involved. Fails when
// the program cannot be executed.
OpenOutcome launch_detached(const std::string& program, const std::vector<std::string>& arguments);

// The first executable file named `name` in the directories of the PATH variable (absolute
// entries only; the usual system folders when PATH is unset), or "" when there is none.
std::string find_program_on_path(const std::string& name);

}  // namespace orvexa::host
