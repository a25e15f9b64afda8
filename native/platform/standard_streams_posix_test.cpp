#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "platform/standard_streams.h"

namespace orvexa::platform {
namespace {

bool is_null_device(int fd) {
  struct stat stream {
  }, null_device{};
  return ::fstat(fd, &stream) == 0 && ::stat("/dev/null", &null_device) == 0 &&
         S_ISCHR(stream.st_mode) && stream.st_rdev == null_device.st_rdev;
}

// In a child process: closes `closed`, opens the missing streams, then reports through the exit
// status whether each closed stream is now the null device and whether the next descriptor
// opened lands above the three.
int run_with_closed(const std::vector<int>& closed) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (int fd : closed) ::close(fd);
    open_missing_standard_streams();
    for (int fd : closed) {
      if (!is_null_device(fd)) _exit(10 + fd);
    }
    const int next = ::open("/dev/null", O_RDONLY);
    _exit(next > STDERR_FILENO ? 0 : 20);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OpenMissingStandardStreams, ClosedStreamsBecomeTheNullDeviceAndKeepTheirNumbers) {
  const std::vector<std::vector<int>> cases = {{0}, {1}, {2}, {0, 2}, {0, 1, 2}};
  for (const std::vector<int>& closed : cases) {
    EXPECT_EQ(run_with_closed(closed), 0) << "closed: " << ::testing::PrintToString(closed);
  }
}

TEST(OpenMissingStandardStreams, OpenStreamsAreLeftAlone) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const int saved = ::dup(STDOUT_FILENO);
  ::dup2(fds[1], STDOUT_FILENO);
  open_missing_standard_streams();
  struct stat now {
  }, pipe_end{};
  ::fstat(STDOUT_FILENO, &now);
  ::fstat(fds[1], &pipe_end);
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  ::close(fds[0]);
  ::close(fds[1]);
  EXPECT_EQ(now.st_ino, pipe_end.st_ino);
}

}  // namespace
}  // namespace orvexa::platform
