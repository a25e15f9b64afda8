#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace orvexa::soak {

// Memory counted two ways. PSS shares each page among the processes that map it, so it also
// moves when other programs that map the same libraries start or end; so do a library's clean
// pages, private while no other process maps them. Private dirty pages (heap, stacks, written
// data) are this process's own, and are where a leak shows.
struct MemoryUse {
  long rss_kib = 0;  // resident, shared pages counted whole
  long pss_kib = 0;
  long dirty_kib = 0;
};

// One look at a process and the processes below it.
struct ProcessCensus {
  MemoryUse tree;            // the process and all its descendants
  MemoryUse own;             // the process alone
  long heap_in_use_kib = 0;  // what this process's malloc heap holds in live allocations (only
                             // in a census of this process: another's heap cannot be asked)
  int open_descriptors = 0;
  int engine_processes = 0;         // the web engine's own (WebKitWebProcess, …)
  std::vector<std::string> others;  // any other descendant, e.g. a report tool left behind
};

// This process and its descendants, its heap included.
ProcessCensus take_process_census();

// Process `root` (this one's child, say) and its descendants; all zero when it is gone.
ProcessCensus take_process_census(pid_t root);

}  // namespace orvexa::soak
