#pragma once

#include "common/result.h"
#include "platform/deadline.h"
#include "platform/process.h"
#include "platform/unique_handle_win.h"

namespace orvexa::platform {

// A started child in a job object of its own, so that a timeout can end it together with
// everything it started. Going out of scope before it has been waited for ends the whole job:
// no path leaves a runaway child behind.
class ChildProcess {
 public:
  // `job` may be empty where the child could not be put in a job; then only the child is ended.
  ChildProcess(UniqueHandle process, UniqueHandle job)
      : process_(std::move(process)), job_(std::move(job)) {}
  ~ChildProcess() { end_tree(); }

  ChildProcess(ChildProcess&&) noexcept = default;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits until the child has ended, at most until `deadline`, and returns its exit code. On
  // timeout the child is left running for the caller to end.
  Result<int, ProcessFailure> wait(const Deadline& deadline);

  // Ends the child and every process of its job, and waits for the child to be gone. Does
  // nothing once the child has been waited for.
  void end_tree();

 private:
  UniqueHandle process_;  // empty once waited for
  UniqueHandle job_;
};

// A child just started, with the parent's ends of its output pipes.
struct SpawnedChild {
  ChildProcess process;
  UniqueHandle standard_output;
  UniqueHandle standard_error;
};

// Starts `launch.program` (a full path, never looked up through PATH) with the command line that
// command_line() builds, no console window, standard input on the null device and both output
// streams on fresh pipes. Only those three handles are inherited.
Result<SpawnedChild, ProcessFailure> spawn_child(const ProcessLaunch& launch);

}  // namespace orvexa::platform
