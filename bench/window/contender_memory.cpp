#include "contender_memory.h"

#include <unistd.h>

#include "contender_processes.h"
#include "smaps_rollup.h"

namespace orvexa::bench {

std::optional<ContenderMemory> contender_memory(pid_t program) {
  if (!read_process_memory(program)) return std::nullopt;
  ContenderMemory total;
  for (const pid_t pid : contender_processes(read_process_table(), program, getpid())) {
    if (const std::optional<ProcessMemory> memory = read_process_memory(pid)) {
      total.pss_kib += memory->pss_kib;
      total.private_dirty_kib += memory->private_dirty_kib;
      ++total.processes;
    }
  }
  return total;
}

}  // namespace orvexa::bench
