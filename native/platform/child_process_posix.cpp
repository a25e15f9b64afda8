#include "platform/child_process_posix.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <utility>

#include "platform/system_message.h"

namespace orvexa::platform {

namespace {

// How often the exit is checked where the system has no process descriptors to poll.
constexpr int kFallbackPollMs = 10;

int exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return status;
}

ProcessFailure os_failure(int code) { return {code, system_message(code)}; }

// Blocks until the child is reaped; used when it is known to have ended or has been killed.
int reap(pid_t pid, int& status) {
  for (;;) {
    if (::waitpid(pid, &status, 0) == pid) return 0;
    if (errno != EINTR) return errno;
  }
}

}  // namespace

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), pidfd_(std::move(other.pidfd_)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    kill_group_and_reap();
    pid_ = std::exchange(other.pid_, -1);
    pidfd_ = std::move(other.pidfd_);
  }
  return *this;
}

Result<int, ProcessFailure> ChildProcess::wait(const Deadline& deadline) {
  using Outcome = Result<int, ProcessFailure>;
  if (pidfd_.valid()) {
    // The descriptor turns readable when the child ends, without reaping it.
    pollfd ended{pidfd_.get(), POLLIN, 0};
    for (;;) {
      const int ready = ::poll(&ended, 1, poll_timeout(deadline));
      if (ready > 0) break;
      if (ready == 0) return Outcome::failure(timeout_failure(deadline));
      if (errno != EINTR) return Outcome::failure(os_failure(errno));
    }
  } else {
    for (;;) {
      int status = 0;
      const pid_t reaped = ::waitpid(pid_, &status, WNOHANG);
      if (reaped == pid_) {
        pid_ = -1;
        pidfd_.reset();
        return Outcome::success(exit_code_of(status));
      }
      if (reaped < 0 && errno != EINTR) return Outcome::failure(os_failure(errno));
      if (has_passed(deadline)) return Outcome::failure(timeout_failure(deadline));
      ::poll(nullptr, 0, std::min(kFallbackPollMs, poll_timeout(deadline)));
    }
  }
  int status = 0;
  const int error = reap(pid_, status);
  pid_ = -1;
  pidfd_.reset();
  if (error != 0) return Outcome::failure(os_failure(error));
  return Outcome::success(exit_code_of(status));
}

void ChildProcess::kill_group_and_reap() {
  if (pid_ <= 0) return;
  ::killpg(pid_, SIGKILL);
  // The child itself, in case it left its group.
  ::kill(pid_, SIGKILL);
  int status = 0;
  reap(pid_, status);
  pid_ = -1;
  pidfd_.reset();
}

}  // namespace orvexa::platform
