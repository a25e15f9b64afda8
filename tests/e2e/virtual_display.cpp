#include "virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "platform/unique_fd.h"

extern char** environ;

namespace orvexa::e2e {

namespace {

using DisplayResult = Result<VirtualDisplay, std::string>;

constexpr int start_timeout_ms = 15000;

// Reads the display number Xvfb writes once it accepts connections.
std::string read_display_number(int fd) {
  std::string number;
  pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
  while (poll(&ready, 1, start_timeout_ms) == 1) {
    char chunk[32];
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0) break;
    number.append(chunk, static_cast<std::size_t>(got));
    if (number.find('\n') != std::string::npos) break;
  }
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  return number;
}

}  // namespace

DisplayResult VirtualDisplay::start() {
  int ends[2];
  if (pipe(ends) != 0) return DisplayResult::failure(std::string("pipe: ") + std::strerror(errno));
  platform::UniqueFd read_end(ends[0]);
  platform::UniqueFd write_end(ends[1]);

  const std::string fd_text = std::to_string(write_end.get());
  const char* argv[] = {"Xvfb",      "-displayfd",    fd_text.c_str(), "-screen",
                        "0",         "1280x1024x24",  "-nolisten",     "tcp",
                        "-nolisten", "unix-abstract", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, read_end.get());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t server = -1;
  const int spawned =
      posix_spawnp(&server, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    return DisplayResult::failure(std::string("cannot start Xvfb: ") + std::strerror(spawned));
  }
  write_end.reset();

  const std::string number = read_display_number(read_end.get());
  if (number.empty()) {
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    return DisplayResult::failure("Xvfb did not report a display number");
  }
  return DisplayResult::success(VirtualDisplay(server, ":" + number));
}

VirtualDisplay::VirtualDisplay(VirtualDisplay&& other) noexcept
    : server_(std::exchange(other.server_, -1)), name_(std::move(other.name_)) {}

VirtualDisplay::~VirtualDisplay() {
  if (server_ <= 0) return;
  kill(server_, SIGTERM);
  waitpid(server_, nullptr, 0);
}

}  // namespace orvexa::e2e
