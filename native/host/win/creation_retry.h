#pragma once

#include <windows.h>

#include <chrono>
#include <optional>

namespace orvexa::host::win {

// Which of the runtime's objects failed to be made.
enum class CreationStage { environment, controller };

// Decides whether a failed creation of the web view's environment or controller is asked for
// again, and after how long. A data folder still held by the browser processes of an instance
// that is shutting down fails creation with ERROR_INVALID_STATE or ERROR_BUSY for a few seconds:
// those are retried with a growing wait (250 ms doubling to 2 s) for 10 s from the first of them.
// Any other failed controller creation is retried twice, 250 ms apart; any other failed
// environment creation is final.
class CreationRetries {
 public:
  using Clock = std::chrono::steady_clock;
  using Wait = std::chrono::milliseconds;

  // The wait before the next try, or nothing when the failure is final.
  std::optional<Wait> after_failure(CreationStage stage, HRESULT result, Clock::time_point now = Clock::now());
  // A controller was made: the next failure starts with the full allowance again.
  void succeeded() { *this = CreationRetries(); }

 private:
  std::optional<Clock::time_point> held_since_;
  Wait next_held_wait_ = first_wait;
  int other_failures_ = 0;

  static constexpr Wait first_wait{250};
  static constexpr Wait longest_wait{2000};
  static constexpr Clock::duration held_allowance = std::chrono::seconds(10);
  static constexpr int controller_attempts = 3;
};

// Whether `result` says the data folder is held by another instance's browser processes.
bool folder_held(HRESULT result);

}  // namespace orvexa::host::win
