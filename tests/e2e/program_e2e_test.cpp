// The real program, started as users start it: its window on a display, closed the way a window
// manager closes it, and started without any display at all.
#ifdef ORVEXA_PROGRAM

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host_session_test.h"
#include "main_window_facts.h"
#include "process_tree.h"
#include "program_process.h"
#include "x11_window.h"

namespace orvexa::e2e {
namespace {

using namespace std::chrono_literals;

StartedProgram start_program_with(const std::vector<std::string>& environment,
                                  std::vector<int> closed_streams = {}) {
  return e2e::start_program(
      {ORVEXA_PROGRAM, environment, std::nullopt, std::nullopt, std::move(closed_streams)});
}

// A process's environment as it was given to it (or as its parent passed it on), sorted.
std::vector<std::string> environment_of(pid_t pid) {
  std::vector<std::string> entries;
  std::string entry;
  for (char c : read_file("/proc/" + std::to_string(pid) + "/environ")) {
    if (c != '\0') {
      entry += c;
    } else if (!entry.starts_with("DESKTOP_STARTUP_ID=")) {  // GTK takes it for itself
      entries.push_back(std::exchange(entry, {}));
    } else {
      entry.clear();
    }
  }
  std::ranges::sort(entries);
  return entries;
}

// The page's primary blue, which runs down the left edge of every interface card.
constexpr unsigned long card_accent = 0x409eff;

using ProgramTest = HostSessionTest;

TEST_F(ProgramTest, ProgramShowsItsFixedSizeWindowAndExitsWithZeroWhenItIsClosed) {
  const std::string& display = session_->display_name();
  // Started by a launcher, as its desktop entry asks: the window ends the launch's notification.
  StartupNotifications notifications(display);
  const std::string launch = "orvexa-e2e-launch-" + std::to_string(getpid()) + "_TIME0";
  const StartedProgram program =
      start_program_with({"DISPLAY=" + display, "WAYLAND_DISPLAY", "DESKTOP_STARTUP_ID=" + launch,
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
  // Shells match a window to the desktop entry named by its class and the entry's
  // StartupWMClass; the Wayland app id is the same program name.
  const std::string entry = read_file(ORVEXA_DESKTOP_ENTRY);
  EXPECT_EQ(facts->class_name, "com.orvexa.app");
  EXPECT_EQ(facts->class_class, "com.orvexa.app");
  EXPECT_NE(entry.find("\nStartupWMClass=" + facts->class_class + "\n"), std::string::npos);
  EXPECT_TRUE(std::string(ORVEXA_DESKTOP_ENTRY).ends_with("/" + facts->class_name + ".desktop"));
  EXPECT_NE(entry.find("\nStartupNotify=true\n"), std::string::npos);
  // The program changes nothing in its environment: the engine's processes, which it starts
  // with its environment of the moment, get the one it was given, as does whatever the opener
  // starts.
  const std::vector<ProcessEntry> children = descendants_of(program.pid);
  EXPECT_FALSE(children.empty());
  for (const ProcessEntry& child : children) {
    EXPECT_EQ(environment_of(child.pid), environment_of(program.pid)) << child.command;
  }
  const std::string removed = "remove: ID=\"" + launch + "\"";
  for (int wait = 0; wait < 100 && std::ranges::count(notifications.read(), removed) == 0; ++wait) {
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(std::ranges::count(notifications.read(), removed), 1)
      << ::testing::PrintToString(notifications.read());

  ASSERT_TRUE(close_like_window_manager(display, *window));
  const std::optional<int> status = wait_for_exit(program.pid, 15s);
  ASSERT_TRUE(status.has_value()) << "the program did not end after its window was closed";
  ASSERT_TRUE(WIFEXITED(*status)) << read_file(program.error_file);
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  // A normal start and close is quiet: the trace lines go to standard output only.
  EXPECT_EQ(read_file(program.error_file), "");
  remove_outputs(program);
}

// Launchers and scripts may start the program with a standard stream closed; the display
// connection must not take its number, or trace lines and warnings would be written into it.
class ProgramWithClosedStream : public HostSessionTest,
                                public ::testing::WithParamInterface<int> {};

TEST_P(ProgramWithClosedStream, ShowsItsCardsAndExitsWithZeroWhenItIsClosed) {
  const std::string& display = session_->display_name();
  const StartedProgram program =
      start_program_with({"DISPLAY=" + display, "WAYLAND_DISPLAY",
                          "XDG_DATA_HOME=" + session_->data_home() + "/program",
                          "XDG_CACHE_HOME=" + session_->data_home() + "/program"},
                         {GetParam()});
  ASSERT_GT(program.pid, 0);

  std::optional<X11Window> window;
  int accent = 0;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (accent < 400 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(100ms);
    if (!window) window = mapped_window_of(display, program.pid);
    // The first card's accent bar: 3 × 150 pixels near the top left of the page.
    if (window) accent = count_pixels_of_colour(display, *window, 20, 70, 3, 150, card_accent);
  }
  ASSERT_TRUE(window.has_value()) << read_file(program.error_file);
  EXPECT_GE(accent, 400) << "no interface card drawn";

  ASSERT_TRUE(close_like_window_manager(display, *window));
  const std::optional<int> status = wait_for_exit(program.pid, 15s);
  ASSERT_TRUE(status.has_value()) << "the program did not end after its window was closed";
  ASSERT_TRUE(WIFEXITED(*status)) << read_file(program.error_file);
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  remove_outputs(program);
}

std::string stream_name(const ::testing::TestParamInfo<int>& stream) {
  const char* names[] = {"Input", "Output", "Error"};
  return names[stream.param];
}

INSTANTIATE_TEST_SUITE_P(EachStream, ProgramWithClosedStream, ::testing::Values(0, 1, 2),
                         stream_name);

TEST(ProgramWithoutDisplayTest, EndsThroughTheFatalPathWithTheSetupFailure) {
  const StartedProgram program = start_program_with({"DISPLAY", "WAYLAND_DISPLAY"});
  ASSERT_GT(program.pid, 0);
  const std::optional<int> status = wait_for_exit(program.pid, 30s);
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFSIGNALED(*status));
  EXPECT_EQ(WTERMSIG(*status), SIGABRT);
  EXPECT_NE(read_file(program.error_file).find("Failed to setup app: "), std::string::npos)
      << read_file(program.error_file);
  remove_outputs(program);
}

}  // namespace
}  // namespace orvexa::e2e

#endif  // ORVEXA_PROGRAM
