#include "adopted_processes.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "process_parents.h"

namespace orvexa::bench {

namespace {

std::vector<pid_t> children_of_this_process() {
  std::vector<pid_t> found;
  const auto children = processes_by_parent();
  const auto [first, last] = children.equal_range(getpid());
  for (auto child = first; child != last; ++child) found.push_back(child->second);
  return found;
}

}  // namespace

bool adopt_orphans() { return prctl(PR_SET_CHILD_SUBREAPER, 1) == 0; }

std::vector<pid_t> adopted_processes(pid_t program) {
  std::vector<pid_t> adopted = children_of_this_process();
  std::erase(adopted, program);
  return adopted;
}

int end_remaining_children(std::chrono::milliseconds grace) {
  const auto deadline = std::chrono::steady_clock::now() + grace;
  int killed = 0;
  for (;;) {
    bool running = false;
    const bool late = std::chrono::steady_clock::now() >= deadline;
    for (const pid_t child : children_of_this_process()) {
      // Ended (now reaped), or already reaped elsewhere: nothing to wait for or kill.
      if (waitpid(child, nullptr, WNOHANG) != 0) continue;
      running = true;
      if (late) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        ++killed;
      }
    }
    if (!running) return killed;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace orvexa::bench
