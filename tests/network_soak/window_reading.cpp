#include "window_reading.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "program_process.h"

extern char** environ;

namespace orvexa::network_soak {

namespace {

using Answer = Result<bool, std::string>;

// Runs `arguments` with standard output and error going to `output`; gives its wait status, or
// -1 when it could not start.
int run(std::vector<std::string> arguments, const std::string& output) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// The last line of a text that is not empty.
std::string last_line(const std::string& text) {
  const auto end = text.find_last_not_of('\n');
  if (end == std::string::npos) return "";
  const auto start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

}  // namespace

Answer window_shows_query(const std::string& reader, const std::string& query,
                          const std::string& catalog) {
  char pattern[] = "/tmp/orvexa-network-soak-read-XXXXXX";
  const int file = mkstemp(pattern);
  if (file < 0) return Answer::failure("cannot make a temporary file");
  close(file);
  const std::string output = pattern;
  // The query prints its records last, as one line of JSON.
  const int queried = run({query}, output);
  const std::string records = last_line(e2e::read_file(output));
  if (queried != 0 || records.empty()) {
    unlink(pattern);
    return Answer::failure(query + " gave no records");
  }
  // Debian's python, where python3-pyatspi installs its module.
  const int read = run({"/usr/bin/python3", reader, records, catalog}, output);
  const std::string account = e2e::read_file(output);
  unlink(pattern);
  if (read == 0) return Answer::success(true);
  return Answer::failure("the window's accessibility tree did not show the last state:\n" +
                         account);
}

}  // namespace orvexa::network_soak
