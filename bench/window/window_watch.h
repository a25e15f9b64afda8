#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace orvexa::bench {

// The window's content, captured whenever the X server reports that it was drawn.
struct WindowPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width × height × 3
  std::uint64_t hash = 0;         // of the pixels alone
};

struct WatchPlan {
  std::string program;
  std::vector<std::string> arguments;
  // Stop watching as soon as the window shows this content; without it, watch until the window
  // has not changed for `quiet`.
  std::optional<std::uint64_t> target;
  std::chrono::milliseconds quiet{5000};
  std::chrono::milliseconds limit{40000};
  // How long the program sits idle before its memory is read.
  std::chrono::milliseconds idle{2000};
};

struct WatchedRun {
  std::string error;  // empty when the run went as planned
  // From exec until the window first showed its final content (the target, or what it showed
  // once quiet).
  std::optional<std::chrono::nanoseconds> final_content_at;
  WindowPicture final_picture;
  int distinct_pictures = 0;
  // The program and its engine processes, with any it left for this process to adopt; not the
  // session's bus processes.
  std::optional<long> idle_pss_kib;
  long idle_private_dirty_kib = 0;
  int idle_processes = 0;
  std::optional<int> exit_status;  // after the window was closed as a window manager does
  int killed_after_exit = 0;       // of its processes still running once it had ended
};

// Starts `plan.program` with its output on the null device, follows what its window shows,
// reads its memory once idle, closes the window and waits for the program and every process it
// started to end. Call adopt_orphans() first, or processes detached from the program's tree are
// neither counted nor ended.
WatchedRun watch_program(_XDisplay* display, const WatchPlan& plan);

}  // namespace orvexa::bench
