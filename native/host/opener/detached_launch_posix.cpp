#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "host/opener/detached_launch.h"
#include "platform/system_message.h"
#include "platform/unique_fd.h"

#if defined(__linux__)
#include <sys/syscall.h>
#endif

extern char** environ;

namespace orvexa::host {

namespace {

using platform::UniqueFd;

OpenOutcome os_failure(const std::string& what, int code) {
  return OpenOutcome::failure(what + ": " + platform::system_message(code));
}

// Keeps a descriptor clear of 0, 1 and 2, which the launched program's streams take over.
UniqueFd above_standard_streams(UniqueFd fd) {
  if (!fd.valid() || fd.get() > STDERR_FILENO) return fd;
  return UniqueFd(::fcntl(fd.get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
}

void close_descriptors_from(unsigned first, unsigned last) {
#if defined(SYS_close_range)
  if (first <= last) ::syscall(SYS_close_range, first, last, 0);
#else
  (void)first;
  (void)last;
#endif
}

// Runs in the second child, where only async-signal-safe calls are allowed: the parent may have
// other threads, whose locks the fork copied in whatever state they were.
[[noreturn]] void exec_program(const char* program, char* const* argv, int null_fd, int report_fd) {
  sigset_t all;
  sigemptyset(&all);
  sigprocmask(SIG_SETMASK, &all, nullptr);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigaction(SIGPIPE, &default_action, nullptr);
  dup2(null_fd, STDIN_FILENO);
  dup2(null_fd, STDOUT_FILENO);
  dup2(null_fd, STDERR_FILENO);
  const auto report = static_cast<unsigned>(report_fd);
  close_descriptors_from(STDERR_FILENO + 1, report - 1);
  close_descriptors_from(report + 1, ~0U);
  execve(program, argv, environ);
  const int error = errno;
  [[maybe_unused]] const ssize_t written = write(report_fd, &error, sizeof error);
  _exit(127);
}

}  // namespace

OpenOutcome launch_detached(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return os_failure("Cannot start " + program, errno);
  UniqueFd report_read = above_standard_streams(UniqueFd(ends[0]));
  UniqueFd report_write = above_standard_streams(UniqueFd(ends[1]));
  UniqueFd null_fd = above_standard_streams(UniqueFd(::open("/dev/null", O_RDWR | O_CLOEXEC)));
  if (!report_read.valid() || !report_write.valid() || !null_fd.valid()) {
    return os_failure("Cannot start " + program, errno);
  }

  const pid_t child = ::fork();
  if (child < 0) return os_failure("Cannot start " + program, errno);
  if (child == 0) {
    // The first child only opens a new session and leaves; its child runs the program and is
    // adopted by init, so nobody has to wait for it.
    setsid();
    const pid_t grandchild = fork();
    if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
    exec_program(argv[0], argv.data(), null_fd.get(), report_write.get());
  }
  report_write.reset();

  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return OpenOutcome::failure("Cannot start " + program + ": the launch process failed");
  }
  // The report pipe closes without data when the program has replaced the child (close on
  // exec); otherwise it carries the error of execve.
  int exec_error = 0;
  ssize_t got = 0;
  do {
    got = ::read(report_read.get(), &exec_error, sizeof exec_error);
  } while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof exec_error)) {
    return os_failure("Cannot start " + program, exec_error);
  }
  return OpenOutcome::success({});
}

std::string find_program_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view directories = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = directories.find(':');
    const std::string_view directory = directories.substr(0, colon);
    if (directory.starts_with('/')) {
      std::string candidate = std::string(directory) + "/" + name;
      struct stat info {};
      if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
          ::access(candidate.c_str(), X_OK) == 0) {
        return candidate;
      }
    }
    if (colon == std::string_view::npos) return "";
    directories.remove_prefix(colon + 1);
  }
}

}  // namespace orvexa::host
