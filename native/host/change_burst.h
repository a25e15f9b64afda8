#pragma once

#include <chrono>
#include <optional>

#include "host/page_event_source.h"

namespace orvexa::host {

// The arithmetic of one burst of changes: when its event is due. A burst starts with its first
// change and ends when it is reported; its event is due `quiet` after the latest change, and
// never later than `bound` after the first.
class ChangeBurst {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ChangeBurst(BurstTiming timing) : timing_(timing) {}

  // A change at `now`. Gives when the burst's event is due now.
  Clock::time_point changed(Clock::time_point now);
  // The burst's event was sent: the next change starts a new burst.
  void reported() { first_.reset(); }
  // Whether a burst has started and not been reported.
  bool pending() const { return first_.has_value(); }

 private:
  BurstTiming timing_;
  std::optional<Clock::time_point> first_;
};

}  // namespace orvexa::host
