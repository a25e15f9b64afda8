#include "watched_program.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>

#include <thread>

#include "census_rises.h"
#include "process_census.h"
#include "process_tree.h"

namespace orvexa::network_soak {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto poll = std::chrono::milliseconds(100);
constexpr auto still = std::chrono::seconds(3);

// The engine makes and drops windows of its own: one listed a moment ago may be gone when its
// properties are asked for, which Xlib's own handler would make fatal.
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

}  // namespace

Result<WatchedProgram, std::string> WatchedProgram::start(const CountingProgramFolder& folder) {
  using Started = Result<WatchedProgram, std::string>;
  x11::DisplayPtr display = x11::open_display("");
  if (!display) return Started::failure("cannot open the display in $DISPLAY");
  XSetErrorHandler(ignore_x_errors);
  e2e::ProgramStart start;
  start.program = folder.program();
  start.environment = {"XDG_DATA_HOME=" + folder.folder(),
                       "XDG_CACHE_HOME=" + folder.folder(),
                       "LANGUAGE",
                       "LC_ALL",
                       "LC_MESSAGES",
                       "LANG"};
  e2e::StartedProgram started = e2e::start_program(start);
  if (started.pid < 0) return Started::failure("cannot start " + folder.program());
  WatchedProgram program(folder, std::move(started), std::move(display), 0);
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < deadline && program.running()) {
    if (program.window_ == 0) {
      program.window_ = x11::mapped_window_of(program.display_.get(), program.pid()).value_or(0);
    }
    if (program.window_ != 0 && folder.queries() > 0) return Started::success(std::move(program));
    std::this_thread::sleep_for(poll);
  }
  return Started::failure(program.running() ? "no window with a first query within 30 s"
                                            : "the program ended at start: " + program.errors());
}

WatchedProgram::WatchedProgram(WatchedProgram&& other) noexcept
    : folder_(other.folder_),
      started_(std::exchange(other.started_, {})),
      display_(std::move(other.display_)),
      window_(other.window_),
      ended_(std::exchange(other.ended_, true)) {}

WatchedProgram::~WatchedProgram() {
  if (started_.pid < 0) return;
  if (!ended_) {
    ::kill(started_.pid, SIGKILL);
    ::waitpid(started_.pid, nullptr, 0);
  }
  e2e::remove_outputs(started_);
}

bool WatchedProgram::running() const {
  return !ended_ && started_.pid > 0 && e2e::process_running(started_.pid);
}

Result<bool, std::string> WatchedProgram::settle(std::chrono::seconds timeout) const {
  const auto deadline = Clock::now() + timeout;
  long queries = folder_->queries();
  auto since = Clock::now();
  while (Clock::now() < deadline) {
    if (!running()) return Result<bool, std::string>::failure("the program ended");
    std::this_thread::sleep_for(poll);
    if (folder_->queries() != queries) {
      queries = folder_->queries();
      since = Clock::now();
      continue;
    }
    if (Clock::now() - since >= still && soak::take_process_census(pid()).others.empty()) {
      return Result<bool, std::string>::success(true);
    }
  }
  return Result<bool, std::string>::failure(
      "queries or children of the program did not settle within " +
      std::to_string(timeout.count()) + " s (children besides the engine's: " +
      soak::joined_names(soak::take_process_census(pid()).others) + ")");
}

Result<int, std::string> WatchedProgram::close() {
  if (!x11::close_like_window_manager(display_.get(), window_)) {
    return Result<int, std::string>::failure("cannot ask the window to close");
  }
  const auto status = e2e::wait_for_exit(started_.pid, std::chrono::seconds(20));
  ended_ = true;
  if (!status) return Result<int, std::string>::failure("the program did not end within 20 s");
  return Result<int, std::string>::success(*status);
}

std::string WatchedProgram::errors() const { return e2e::read_file(started_.error_file); }

}  // namespace orvexa::network_soak
