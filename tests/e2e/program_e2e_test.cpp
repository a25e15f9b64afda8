// The real program, started as users start it: its window on a display, closed the way a window
// manager closes it, and started without any display at all.
#ifdef ORVEXA_PROGRAM

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host_session_test.h"
#include "main_window_facts.h"
#include "x11_window.h"

extern char** environ;

namespace orvexa::e2e {
namespace {

using namespace std::chrono_literals;

struct Started {
  pid_t pid = -1;
  std::string error_file;
};

// Starts the program with the environment changed as given ("NAME=value" sets, "NAME" unsets),
// its standard error going to a file.
Started start_program(const std::vector<std::string>& changes) {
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
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  Started started;
  started.error_file = "/tmp/orvexa-e2e-stderr-" + std::to_string(getpid());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, started.error_file.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  char* argv[] = {const_cast<char*>(ORVEXA_PROGRAM), const_cast<char*>("--ignored-argument"),
                  nullptr};
  if (posix_spawn(&started.pid, ORVEXA_PROGRAM, &actions, nullptr, argv, envp.data()) != 0) {
    started.pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return started;
}

// The process's wait status once it ends within `timeout`; it is killed otherwise.
std::optional<int> wait_for_exit(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(20ms);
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

using ProgramTest = HostSessionTest;

TEST_F(ProgramTest, ProgramShowsItsFixedSizeWindowAndExitsWithZeroWhenItIsClosed) {
  const std::string& display = session_->display_name();
  const Started program = start_program({"DISPLAY=" + display, "WAYLAND_DISPLAY",
                                         "XDG_DATA_HOME=" + session_->data_home() + "/program",
                                         "XDG_CACHE_HOME=" + session_->data_home() + "/program"});
  ASSERT_GT(program.pid, 0);

  std::optional<X11Window> window;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!window && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
    window = mapped_window_of(display, program.pid);
  }
  ASSERT_TRUE(window.has_value()) << read_file(program.error_file);

  auto facts = read_window_facts(display, *window);
  ASSERT_TRUE(facts.has_value());
  expect_fixed_main_window(*facts);

  ASSERT_TRUE(close_like_window_manager(display, *window));
  const std::optional<int> status = wait_for_exit(program.pid, 15s);
  ASSERT_TRUE(status.has_value()) << "the program did not end after its window was closed";
  ASSERT_TRUE(WIFEXITED(*status)) << read_file(program.error_file);
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  unlink(program.error_file.c_str());
}

TEST(ProgramWithoutDisplayTest, EndsThroughTheFatalPathWithTheSetupFailure) {
  const Started program = start_program({"DISPLAY", "WAYLAND_DISPLAY"});
  ASSERT_GT(program.pid, 0);
  const std::optional<int> status = wait_for_exit(program.pid, 30s);
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFSIGNALED(*status));
  EXPECT_EQ(WTERMSIG(*status), SIGABRT);
  EXPECT_NE(read_file(program.error_file).find("Failed to setup app: "), std::string::npos)
      << read_file(program.error_file);
  unlink(program.error_file.c_str());
}

}  // namespace
}  // namespace orvexa::e2e

#endif  // ORVEXA_PROGRAM
