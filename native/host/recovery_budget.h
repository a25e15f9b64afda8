#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

namespace orvexa::host {

// Bounds a crash loop of the web engine: at most `limit` recoveries within `period`.
class RecoveryBudget {
 public:
  using Clock = std::chrono::steady_clock;
  RecoveryBudget(std::size_t limit, Clock::duration period) : limit_(limit), period_(period) {}
  // Takes one recovery at `now`, or says there is none left in this period.
  bool take(Clock::time_point now);

 private:
  std::size_t limit_;
  Clock::duration period_;
  std::deque<Clock::time_point> taken_;
};

}  // namespace orvexa::host
