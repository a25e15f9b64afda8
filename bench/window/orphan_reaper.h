#pragma once

#include <chrono>

namespace orvexa::bench {

// Makes this process the one that inherits the orphans among its descendants, in place of init:
// a helper that a program detaches from its own tree (Chromium's crash handlers do) then stays
// findable as this process's child. False when the system refuses.
bool adopt_orphans();

// Once the program has ended and been waited for: waits up to `grace` for this process's other
// children to end, then kills those left (and any they orphan in turn); all are reaped. Session
// processes (a bus that a program started for want of one, and what it started) are spared:
// later programs share them, as on a desktop. Returns how many had to be killed.
int end_remaining_children(std::chrono::milliseconds grace);

// Ends every child left, session processes included, and reaps them; for the end of the run.
void end_all_children();

}  // namespace orvexa::bench
