/*
 * Runs one child from start to result: spawns it, drains both pipes, then waits for its exit code.
 * The drain and the wait share a single deadline, so a drain that takes 29 of 30 seconds leaves
 * the wait about one.
 */
#include <windows.h>

#include <new>
#include <utility>

#include "platform/child_process_win.h"
#include "platform/deadline.h"
#include "platform/drain_pipes_win.h"
#include "platform/process.h"
#include "platform/system_message.h"

namespace orvexa::platform {

Result<ProcessOutput, ProcessFailure> run_process(const ProcessLaunch& launch) {
  using Outcome = Result<ProcessOutput, ProcessFailure>;
  // Output too large to hold is a failure like any other; the child is ended by its guard.
  try {
    auto spawned = spawn_child(launch);
    if (!spawned) return Outcome::failure(std::move(spawned).error());
    SpawnedChild& child = spawned.value();
    const Deadline deadline = deadline_after(launch.time_limit);

    auto streams = drain_pipes(std::move(child.standard_output), std::move(child.standard_error),
                               child.process, deadline);
    if (!streams) return Outcome::failure(std::move(streams).error());
    // The end of the output does not mean the child has exited, as it may close its pipes and run
    // on.
    auto exit_code = child.process.wait(deadline);
    if (!exit_code) {
      child.process.end_tree();
      return Outcome::failure(std::move(exit_code).error());
    }
    CapturedStreams& captured = streams.value();
    return Outcome::success(ProcessOutput{std::move(captured.standard_output),
                                          std::move(captured.standard_error), exit_code.value()});
  } catch (const std::bad_alloc&) {
    // Unwinding has already destroyed `spawned` and `streams` here, which releases the captured
    // output before the message is built.
    return Outcome::failure({ERROR_NOT_ENOUGH_MEMORY, system_message(ERROR_NOT_ENOUGH_MEMORY)});
  }
}

}  // namespace orvexa::platform
