#pragma once

#include <sys/types.h>

#include <chrono>
#include <vector>

namespace orvexa::bench {

// Makes this process the one that inherits the orphans among its descendants, in place of init:
// a helper that a program detaches from its own tree (Chromium's crash handlers do) then stays
// findable as this process's child. False when the system refuses.
bool adopt_orphans();

// The processes this one adopted while `program`, which it started, was running: its children
// other than `program`. This process starts one program at a time.
std::vector<pid_t> adopted_processes(pid_t program);

// Once the program has ended and been waited for: waits up to `grace` for this process's other
// children to end, then kills those left (and any they orphan in turn); all are reaped. Returns
// how many had to be killed.
int end_remaining_children(std::chrono::milliseconds grace);

}  // namespace orvexa::bench
