#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

#include "common/result.h"
#include "counting_program_folder.h"
#include "program_process.h"
#include "x11_probe/x11_probe.h"

namespace orvexa::network_soak {

// The real program, started from its counting folder on the display in $DISPLAY, with its data
// and cache in that folder and no locale set (so it shows Simplified Chinese). Killed on
// destruction if it still runs.
class WatchedProgram {
 public:
  // Starts it and waits up to 30 s for its window and its first query.
  static Result<WatchedProgram, std::string> start(const CountingProgramFolder& folder);
  WatchedProgram(WatchedProgram&& other) noexcept;
  WatchedProgram& operator=(WatchedProgram&&) = delete;
  WatchedProgram(const WatchedProgram&) = delete;
  ~WatchedProgram();

  pid_t pid() const { return started_.pid; }
  bool running() const;
  // Waits, up to `timeout`, until no query has started for 3 s (beyond the program's bound on a
  // burst, 2 s) and the program has no child besides the engine's. Fails when it does not.
  Result<bool, std::string> settle(std::chrono::seconds timeout) const;
  // Closes the window as a window manager does and gives the program's wait status once it ends
  // (within 20 s; it is killed otherwise).
  Result<int, std::string> close();
  // What the program wrote to standard error.
  std::string errors() const;

 private:
  WatchedProgram(const CountingProgramFolder& folder, e2e::StartedProgram started,
                 x11::DisplayPtr display, x11::WindowId window)
      : folder_(&folder),
        started_(std::move(started)),
        display_(std::move(display)),
        window_(window) {}

  const CountingProgramFolder* folder_;
  e2e::StartedProgram started_;
  x11::DisplayPtr display_;
  x11::WindowId window_ = 0;
  bool ended_ = false;
};

}  // namespace orvexa::network_soak
