#pragma once

#include <sys/types.h>

#include <optional>
#include <string_view>

namespace orvexa::bench {

// Memory counted two ways. PSS divides each page among the processes that map it, so a
// program's figure moves with whatever else maps the same libraries. Private dirty pages (heap,
// stacks, written data) are the process's own, whatever else runs.
struct ProcessMemory {
  long pss_kib = 0;
  long private_dirty_kib = 0;
};

// The totals of a /proc/<pid>/smaps_rollup; nothing without a Pss line (a zombie's is empty).
std::optional<ProcessMemory> parse_smaps_rollup(std::string_view text);

// The memory of a running process; nothing when it is gone or has no memory of its own.
std::optional<ProcessMemory> read_process_memory(pid_t pid);

}  // namespace orvexa::bench
