#pragma once

#include <sys/types.h>

#include <map>

namespace orvexa::bench {

// Every process now running (zombies included), keyed by its parent's id.
std::multimap<pid_t, pid_t> processes_by_parent();

}  // namespace orvexa::bench
