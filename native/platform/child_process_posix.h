#pragma once

#include <sys/types.h>

#include "common/result.h"
#include "platform/deadline.h"
#include "platform/process.h"
#include "platform/unique_fd.h"

namespace orvexa::platform {

// A started child that leads its own process group. Until it has been reaped, its pid and
// group id cannot be reused, so ending the group never hits a stranger. Going out of scope
// unreaped kills the group and reaps the child: no path leaves a zombie or a runaway group.
class ChildProcess {
 public:
  // `pidfd` may be empty where the system has no process descriptors.
  ChildProcess(pid_t pid, UniqueFd pidfd) : pid_(pid), pidfd_(std::move(pidfd)) {}
  ~ChildProcess() { kill_group_and_reap(); }

  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }

  // Waits until the child has ended, at most until `deadline`, reaps it and returns its exit
  // code; a child ended by a signal gives 128 + the signal number. On timeout the child is left
  // running for the caller to kill.
  Result<int, ProcessFailure> wait(const Deadline& deadline);

  // Sends SIGKILL to the child's whole process group and reaps the child. Does nothing once
  // the child has been reaped.
  void kill_group_and_reap();

 private:
  pid_t pid_ = -1;  // -1 once reaped
  UniqueFd pidfd_;
};

// A child just started, with the parent's ends of its output pipes.
struct SpawnedChild {
  ChildProcess process;
  UniqueFd standard_output;
  UniqueFd standard_error;
};

// Starts `launch.program` (never looked up through PATH) with standard input on /dev/null, both
// output streams on fresh pipes, no other descriptor inherited, default signal handling, an
// empty signal mask and a process group of its own.
Result<SpawnedChild, ProcessFailure> spawn_child(const ProcessLaunch& launch);

}  // namespace orvexa::platform
