#include "platform/drain_pipes_posix.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/system_message.h"

namespace orvexa::platform {

namespace {

// One pipe's worth: a full default pipe empties in one read.
constexpr std::size_t kReadChunk = 64 * 1024;

}  // namespace

Result<CapturedStreams, ProcessFailure> drain_pipes(UniqueFd standard_output,
                                                    UniqueFd standard_error,
                                                    const Deadline& deadline) {
  using Outcome = Result<CapturedStreams, ProcessFailure>;
  CapturedStreams captured;
  std::array<UniqueFd*, 2> pipes{&standard_output, &standard_error};
  std::array<std::string*, 2> sinks{&captured.standard_output, &captured.standard_error};
  std::array<pollfd, 2> watched{};
  char chunk[kReadChunk];

  for (;;) {
    bool any_open = false;
    for (std::size_t i = 0; i < pipes.size(); ++i) {
      // poll skips entries with a negative descriptor: closed pipes stay in the array.
      watched[i] = {pipes[i]->valid() ? pipes[i]->get() : -1, POLLIN, 0};
      any_open = any_open || pipes[i]->valid();
    }
    if (!any_open) return Outcome::success(std::move(captured));
    // Checked on every round, not only when poll times out: a child that writes without
    // pause would otherwise never be cut off.
    if (has_passed(deadline)) return Outcome::failure(timeout_failure(deadline));

    const int ready = ::poll(watched.data(), watched.size(), poll_timeout(deadline));
    if (ready == 0) return Outcome::failure(timeout_failure(deadline));
    if (ready < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      return Outcome::failure({code, system_message(code)});
    }
    for (std::size_t i = 0; i < pipes.size(); ++i) {
      if (watched[i].fd < 0 || watched[i].revents == 0) continue;
      const ssize_t count = ::read(pipes[i]->get(), chunk, sizeof chunk);
      if (count > 0) {
        sinks[i]->append(chunk, static_cast<std::size_t>(count));
      } else if (count == 0) {
        pipes[i]->reset();
      } else if (errno != EINTR && errno != EAGAIN) {
        const int code = errno;
        return Outcome::failure({code, system_message(code)});
      }
    }
  }
}

}  // namespace orvexa::platform
