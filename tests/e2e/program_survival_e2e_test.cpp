// The real program against what happens to it from outside: its web engine killed again and
// again, a second instance on the same engine data, and engine data folders it cannot write.
#ifdef ORVEXA_PROGRAM

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host_session_test.h"
#include "program_process.h"
#include "process_tree.h"
#include "x11_window.h"

namespace orvexa::e2e {
namespace {

using namespace std::chrono_literals;

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// The query's trace lines on the program's standard output: each call of the page's command
// prints at least one.
int trace_lines(const StartedProgram& program) {
  std::istringstream lines(read_file(program.output_file));
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("IPv4 Address: ")) ++count;
  }
  return count;
}

std::vector<pid_t> web_processes_of(pid_t program) {
  std::vector<pid_t> found;
  for (const ProcessEntry& process : descendants_of(program)) {
    if (!process.ended && process.command.rfind("WebKitWebProces", 0) == 0) {
      found.push_back(process.pid);
    }
  }
  return found;
}

class ProgramSurvivalTest : public HostSessionTest {
 protected:
  // The program on the session's display with its engine folders under `data`.
  StartedProgram start(const std::string& data, std::optional<uid_t> user = std::nullopt) {
    std::vector<std::string> environment = {
        "DISPLAY=" + session_->display_name(), "WAYLAND_DISPLAY", "XDG_DATA_HOME=" + data,
        "XDG_CACHE_HOME=" + data, "XDG_CONFIG_HOME=" + data, "HOME=" + data};
    if (user) environment.push_back("XDG_RUNTIME_DIR");
    std::optional<gid_t> group;
    if (user) group = static_cast<gid_t>(*user);
    return start_program({ORVEXA_PROGRAM, environment, user, group, {}});
  }

  // Waits for the program's window and for its page to have asked for the interfaces.
  std::optional<X11Window> wait_for_cards(const StartedProgram& program) {
    std::optional<X11Window> window;
    wait_until(
        [&] {
          window = mapped_window_of(session_->display_name(), program.pid);
          return window.has_value();
        },
        30s);
    if (!window || !wait_until([&] { return trace_lines(program) > 0; }, 30s)) {
      return std::nullopt;
    }
    return window;
  }

  // Closes the window as a window manager does and gives the exit status, or -1.
  int close_and_wait(const StartedProgram& program, X11Window window) {
    if (!close_like_window_manager(session_->display_name(), window)) return -1;
    const std::optional<int> status = wait_for_exit(program.pid, 15s);
    if (!status || !WIFEXITED(*status)) return -1;
    return WEXITSTATUS(*status);
  }

  std::string data_folder(const std::string& name) {
    const std::string folder = session_->data_home() + "/" + name;
    std::filesystem::create_directories(folder);
    return folder;
  }
};

TEST_F(ProgramSurvivalTest, KilledWebProcessesAreReplacedThreeTimesThenTheWindowStillClosesWithZero) {
  const StartedProgram program = start(data_folder("engine-kills"));
  ASSERT_GT(program.pid, 0);
  const std::optional<X11Window> window = wait_for_cards(program);
  ASSERT_TRUE(window.has_value()) << read_file(program.error_file);

  for (int kill_number = 1; kill_number <= 4; ++kill_number) {
    SCOPED_TRACE("kill " + std::to_string(kill_number));
    std::vector<pid_t> web;
    ASSERT_TRUE(wait_until([&] { return !(web = web_processes_of(program.pid)).empty(); }, 20s));
    const int asked = trace_lines(program);
    const auto killed_at = std::chrono::steady_clock::now();
    for (const pid_t pid : web) kill(pid, SIGKILL);
    if (kill_number <= 3) {
      // A new web process loads the page, which asks for the interfaces again.
      ASSERT_TRUE(wait_until([&] { return trace_lines(program) > asked; }, 30s))
          << read_file(program.error_file);
      std::printf("kill %d: the page asked again after %lld ms\n", kill_number,
                  static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now() - killed_at)
                                             .count()));
    } else {
      // Past the bound: no new web process, no new query, the window stays.
      std::this_thread::sleep_for(3s);
      EXPECT_TRUE(web_processes_of(program.pid).empty());
      EXPECT_EQ(trace_lines(program), asked);
      EXPECT_TRUE(mapped_window_of(session_->display_name(), program.pid).has_value());
    }
  }
  EXPECT_EQ(close_and_wait(program, *window), 0) << read_file(program.error_file);
  remove_outputs(program);
}

TEST_F(ProgramSurvivalTest, TwoInstancesOnTheSameEngineDataBothShowTheirCards) {
  const std::string data = data_folder("two-instances");
  const StartedProgram first = start(data);
  ASSERT_GT(first.pid, 0);
  const std::optional<X11Window> first_window = wait_for_cards(first);
  ASSERT_TRUE(first_window.has_value()) << read_file(first.error_file);

  const StartedProgram second = start(data);
  ASSERT_GT(second.pid, 0);
  const std::optional<X11Window> second_window = wait_for_cards(second);
  ASSERT_TRUE(second_window.has_value()) << read_file(second.error_file);
  EXPECT_NE(*first_window, *second_window);

  EXPECT_EQ(close_and_wait(second, *second_window), 0) << read_file(second.error_file);
  EXPECT_EQ(close_and_wait(first, *first_window), 0) << read_file(first.error_file);
  remove_outputs(first);
  remove_outputs(second);
}

// The engine may keep nothing on disk: the program still shows its cards. Run as an ordinary
// user, since root writes anywhere.
TEST_F(ProgramSurvivalTest, EngineDataFoldersThatCannotBeWrittenStillShowTheCards) {
  const std::string data = data_folder("read-only");
  ASSERT_EQ(chmod(data.c_str(), 0555), 0);
  std::optional<uid_t> user;
  if (geteuid() == 0) {
    user = 65534;  // nobody
    // Every folder above the program must let that user through.
    for (std::filesystem::path folder = std::filesystem::path(ORVEXA_PROGRAM).parent_path();
         folder != folder.root_path(); folder = folder.parent_path()) {
      struct stat info {};
      if (stat(folder.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) {
        GTEST_SKIP() << "an ordinary user cannot reach the program in " << folder;
      }
    }
    ASSERT_EQ(chmod(session_->data_home().c_str(), 0755), 0);
  }
  const StartedProgram program = start(data, user);
  ASSERT_GT(program.pid, 0);
  const std::optional<X11Window> window = wait_for_cards(program);
  ASSERT_TRUE(window.has_value()) << read_file(program.error_file);
  EXPECT_TRUE(std::filesystem::is_empty(data));
  EXPECT_EQ(close_and_wait(program, *window), 0) << read_file(program.error_file);
  remove_outputs(program);
}

}  // namespace
}  // namespace orvexa::e2e

#endif  // ORVEXA_PROGRAM
