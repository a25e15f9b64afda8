#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/standard_output.h"

namespace orvexa::platform {

namespace {

// Blocks SIGPIPE for this thread while a write runs, and swallows the one a broken pipe raises,
// so a closed reader never ends the process. Other threads and the process-wide disposition
// stay untouched.
class SigpipeGuard {
 public:
  SigpipeGuard() {
    sigemptyset(&pipe_only_);
    sigaddset(&pipe_only_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_only_, &previous_);
  }

  ~SigpipeGuard() {
    if (broken_ && !was_pending_) {
      const timespec no_wait{0, 0};
      while (sigtimedwait(&pipe_only_, nullptr, &no_wait) == -1 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }

  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

  void note_broken_pipe() { broken_ = true; }

 private:
  sigset_t pipe_only_{};
  sigset_t previous_{};
  bool was_pending_ = false;
  bool broken_ = false;
};

}  // namespace

namespace {

// One write carries the whole text; a failure is ignored.
void write_whole(int descriptor, std::string_view text) {
  const int saved_errno = errno;
  SigpipeGuard guard;
  const char* data = text.data();
  std::size_t left = text.size();
  // One write carries the whole text; the loop only finishes a write the kernel cut short.
  while (left > 0) {
    const ssize_t written = ::write(descriptor, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EPIPE) guard.note_broken_pipe();
      break;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  errno = saved_errno;
}

}  // namespace

void write_standard_output(std::string_view text) { write_whole(STDOUT_FILENO, text); }

void write_standard_error(std::string_view text) { write_whole(STDERR_FILENO, text); }

}  // namespace orvexa::platform
