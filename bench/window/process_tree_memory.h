#pragma once

#include <sys/types.h>

#include <optional>

namespace orvexa::bench {

// The proportional set size, in KiB, of process `root` and every process below it (for a web
// view: the engine's web and network processes). Nothing when `root` is gone.
std::optional<long> process_tree_pss_kib(pid_t root);

}  // namespace orvexa::bench
