// child-report-isolation: describes what it inherited, one "name: value" line each: where
// standard input leads, how many descriptors beyond the standard three are open, whether it
// leads its own process group, SIGPIPE's disposition and whether any signal is blocked.
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

int main() {
  std::string report;
  char target[256] = {};
  const ssize_t length = ::readlink("/proc/self/fd/0", target, sizeof target - 1);
  report +=
      "stdin: " + std::string(target, length > 0 ? static_cast<std::size_t>(length) : 0) + "\n";

  int others = 0;
  DIR* listing = ::opendir("/proc/self/fd");
  if (listing == nullptr) return 65;
  while (const dirent* entry = ::readdir(listing)) {
    const int fd = std::atoi(entry->d_name);
    if (entry->d_name[0] != '.' && fd > STDERR_FILENO && fd != ::dirfd(listing)) ++others;
  }
  ::closedir(listing);
  report += "other descriptors: " + std::to_string(others) + "\n";

  report += std::string("own process group: ") + (::getpgrp() == ::getpid() ? "yes" : "no") + "\n";

  struct sigaction pipe_action {};
  ::sigaction(SIGPIPE, nullptr, &pipe_action);
  report +=
      std::string("SIGPIPE: ") + (pipe_action.sa_handler == SIG_DFL ? "default" : "changed") + "\n";

  sigset_t blocked;
  sigemptyset(&blocked);
  ::sigprocmask(SIG_BLOCK, nullptr, &blocked);
  bool any_blocked = false;
  for (int signal = 1; signal < NSIG; ++signal)
    any_blocked = any_blocked || sigismember(&blocked, signal) == 1;
  report += std::string("blocked signals: ") + (any_blocked ? "some" : "none") + "\n";

  return ::write(STDOUT_FILENO, report.data(), report.size()) < 0 ? 65 : 0;
}
