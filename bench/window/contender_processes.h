#pragma once

#include <sys/types.h>

#include <vector>

#include "process_table.h"

namespace orvexa::bench {

// Whether the process is the desktop session's rather than any program's: a message bus
// (dbus-daemon, or dbus-launch, which starts one and watches over it) or a service that a bus
// started on demand (the accessibility bus and its registry). A desktop runs one of each for
// all its programs; without a session bus a GTK program starts its own, and they outlive it.
bool is_session_process(const ProcessEntry& process);

// Every process of `program`, which `reaper` started: it and all below it, with the other
// processes `reaper` adopted (those that the program detached from its own tree, as Chromium's
// crash handlers are, or left behind once it ended) and all below them. A session process is
// left out with everything below it. `reaper` runs one program at a time.
std::vector<pid_t> contender_processes(const std::vector<ProcessEntry>& table, pid_t program,
                                       pid_t reaper);

}  // namespace orvexa::bench
