#pragma once

#include <sys/types.h>

#include <optional>

namespace orvexa::bench {

struct TreeMemory {
  long pss_kib = 0;   // proportional set size, summed
  int processes = 0;  // that were still running
};

// The memory of process `root` and every process below it (for a web view: the engine's web and
// network processes). Nothing when `root` is gone.
std::optional<TreeMemory> process_tree_memory(pid_t root);

}  // namespace orvexa::bench
