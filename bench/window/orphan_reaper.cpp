#include "orphan_reaper.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "contender_processes.h"

namespace orvexa::bench {

namespace {

// Waits up to `grace` for this process's children to end, then kills them, until none is left
// but spared session processes. Returns how many had to be killed.
int end_children(std::chrono::milliseconds grace, bool spare_session) {
  const auto deadline = std::chrono::steady_clock::now() + grace;
  int killed = 0;
  for (;;) {
    bool running = false;
    const bool late = std::chrono::steady_clock::now() >= deadline;
    for (const ProcessEntry& process : read_process_table()) {
      if (process.parent != getpid()) continue;
      // Ended (now reaped), or already reaped elsewhere: nothing to wait for or kill.
      if (waitpid(process.pid, nullptr, WNOHANG) != 0) continue;
      if (spare_session && is_session_process(process)) continue;
      running = true;
      if (late) {
        kill(process.pid, SIGKILL);
        waitpid(process.pid, nullptr, 0);
        ++killed;
      }
    }
    if (!running) return killed;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

bool adopt_orphans() { return prctl(PR_SET_CHILD_SUBREAPER, 1) == 0; }

int end_remaining_children(std::chrono::milliseconds grace) { return end_children(grace, true); }

void end_all_children() { end_children(std::chrono::milliseconds(0), false); }

}  // namespace orvexa::bench
