#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace orvexa::e2e {

// The real program, started by a test, its two output streams going to files of its own.
struct StartedProgram {
  pid_t pid = -1;  // -1 when it could not be started
  std::string output_file;
  std::string error_file;
};

struct ProgramStart {
  std::string program;
  // Changes to this process's environment: "NAME=value" sets, "NAME" unsets.
  std::vector<std::string> environment;
  // Run under this user and group instead of the caller's (needs root).
  std::optional<uid_t> user;
  std::optional<gid_t> group;
  // Standard streams (0, 1, 2) the program starts with closed, as some launchers leave them.
  std::vector<int> closed_streams;
};

StartedProgram start_program(const ProgramStart& start);

// The process's wait status once it ends within `timeout`; it is killed otherwise.
std::optional<int> wait_for_exit(pid_t pid, std::chrono::milliseconds timeout);

std::string read_file(const std::string& path);

// The output and error files go away.
void remove_outputs(const StartedProgram& program);

}  // namespace orvexa::e2e
