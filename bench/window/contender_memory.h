#pragma once

#include <sys/types.h>

#include <optional>

namespace orvexa::bench {

struct ContenderMemory {
  long pss_kib = 0;            // proportional set size, summed
  long private_dirty_kib = 0;  // pages no other process maps, summed
  int processes = 0;           // that were still running
};

// The memory of `program`, which this process started, and of all its processes (for a web view:
// the engine's web and network processes; see contender_processes). This process must be the
// reaper of orphans (adopt_orphans) and run one program at a time. Nothing when `program` is gone.
std::optional<ContenderMemory> contender_memory(pid_t program);

}  // namespace orvexa::bench
