#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "common/result.h"

namespace orvexa::platform {

// A child process to start and capture. `program` is an absolute path; it is never looked up
// through PATH.
struct ProcessLaunch {
  std::string program;
  std::vector<std::string> arguments;
  // The child and everything it started are ended when it has not finished by then.
  std::chrono::milliseconds time_limit{30000};
#ifdef _WIN32
  // The first word of the child's command line, where a Windows program reads its own name.
  // Empty means `program`. The report tool is started as "cmd", not by its full path.
  std::string command_name;
#endif
};

// What a finished child left behind. The exit code is reported, not judged; a child ended by
// a signal reports 128 + the signal number, as POSIX shells do.
struct ProcessOutput {
  std::string standard_output;
  std::string standard_error;
  int exit_code = 0;
};

// Why a child could not be started, waited for or read.
struct ProcessFailure {
  // The operating system's error code, or 0 when the failure has none (a timeout).
  int os_error = 0;
  // The system's message for `os_error`, or the failure's own text when there is no code.
  std::string description;
};

// Starts the child with standard input on the null device and both output streams on pipes,
// drains the pipes together, waits for it and returns what it wrote. Blocks the calling thread.
Result<ProcessOutput, ProcessFailure> run_process(const ProcessLaunch& launch);

}  // namespace orvexa::platform
