#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/standard_output.h"

namespace orvexa::platform {
namespace {

// Points standard output at a pipe for the life of the object.
class RedirectedStandardOutput {
 public:
  RedirectedStandardOutput() {
    saved_ = ::dup(STDOUT_FILENO);
    EXPECT_EQ(::pipe(fds_), 0);
    ::dup2(fds_[1], STDOUT_FILENO);
    ::close(fds_[1]);
  }
  ~RedirectedStandardOutput() {
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
    if (fds_[0] >= 0) ::close(fds_[0]);
  }
  void close_reader() {
    ::close(fds_[0]);
    fds_[0] = -1;
  }
  std::string drain() {
    ::dup2(saved_, STDOUT_FILENO);  // the writer end must close before reading to the end
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds_[0], buffer, sizeof buffer)) > 0) text.append(buffer, n);
    return text;
  }

 private:
  int saved_ = -1;
  int fds_[2] = {-1, -1};
};

bool sigpipe_blocked_or_pending() {
  sigset_t mask, pending;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  sigpending(&pending);
  return sigismember(&mask, SIGPIPE) == 1 || sigismember(&pending, SIGPIPE) == 1;
}

TEST(WriteStandardOutput, WritesTheTextWhole) {
  RedirectedStandardOutput out;
  write_standard_output("IPv4 Address: IPv4 地址 . . : 10.0.0.1\n");
  write_standard_output(std::string(4000, 'x'));
  EXPECT_EQ(out.drain(), "IPv4 Address: IPv4 地址 . . : 10.0.0.1\n" + std::string(4000, 'x'));
}

TEST(WriteStandardOutput, BrokenPipeIsIgnoredAndLeavesNoSignalBehind) {
  ASSERT_FALSE(sigpipe_blocked_or_pending());
  {
    RedirectedStandardOutput out;
    out.close_reader();
    write_standard_output("nobody reads this\n");
    write_standard_output("nor this\n");
  }
  // Still alive, and SIGPIPE is neither left blocked nor pending for a later unblock.
  EXPECT_FALSE(sigpipe_blocked_or_pending());
}

TEST(WriteStandardOutput, ClosedStandardOutputIsIgnored) {
  const int saved = ::dup(STDOUT_FILENO);
  ::close(STDOUT_FILENO);
  errno = 0;
  write_standard_output("into the void\n");
  EXPECT_EQ(errno, 0);  // the caller's errno is left as it was
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
}

}  // namespace
}  // namespace orvexa::platform
