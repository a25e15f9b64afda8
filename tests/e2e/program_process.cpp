#include "program_process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace orvexa::e2e {

namespace {

std::vector<std::string> changed_environment(const std::vector<std::string>& changes) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    bool replaced = false;
    for (const std::string& change : changes) {
      const std::string name = change.substr(0, change.find('='));
      replaced = replaced || text.starts_with(name + "=");
    }
    if (!replaced) environment.push_back(text);
  }
  for (const std::string& change : changes) {
    if (change.find('=') != std::string::npos) environment.push_back(change);
  }
  return environment;
}

}  // namespace

StartedProgram start_program(const ProgramStart& start) {
  static std::atomic<int> serial{0};
  const std::string stem =
      "/tmp/orvexa-e2e-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
  StartedProgram started{-1, stem + ".out", stem + ".err"};

  // Everything the child needs is made before the fork: after it, in a process with threads,
  // only async-signal-safe calls are allowed.
  std::vector<std::string> environment = changed_environment(start.environment);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = start.program;
  std::string argument = "--ignored-argument";
  char* argv[] = {program.data(), argument.data(), nullptr};
  const int output = open(started.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int error = open(started.error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int null_input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (output < 0 || error < 0 || null_input < 0) return started;
  // The files must be writable by the user the child becomes.
  if (start.user) {
    if (fchown(output, *start.user, start.group.value_or(-1)) != 0 ||
        fchown(error, *start.user, start.group.value_or(-1)) != 0) {
      return started;
    }
  }

  const pid_t pid = fork();
  if (pid == 0) {
    if (start.group && (setgroups(0, nullptr) != 0 || setgid(*start.group) != 0)) _exit(126);
    if (start.user && setuid(*start.user) != 0) _exit(126);
    if (dup2(null_input, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0 ||
        dup2(error, STDERR_FILENO) < 0) {
      _exit(126);
    }
    for (int stream : start.closed_streams) close(stream);
    execve(program.c_str(), argv, envp.data());
    _exit(127);
  }
  close(output);
  close(error);
  close(null_input);
  started.pid = pid;
  return started;
}

std::optional<int> wait_for_exit(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return std::nullopt;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void remove_outputs(const StartedProgram& program) {
  unlink(program.output_file.c_str());
  unlink(program.error_file.c_str());
}

}  // namespace orvexa::e2e
