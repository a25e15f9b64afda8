#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

namespace orvexa::host {

// Tells a hung page from a busy one. WebView2 reports an unresponsive page again "every few
// seconds" for as long as it stays hung (its process-events guide shows about 15 s), so a single
// report is no reason to act: reports that keep coming are (`min_reports` of them, each within
// `max_gap` of the last, spanning at least `min_span`). The defaults act on a page reported hung
// for 15 s, at a cadence of 2 s as at one of 15 s or a little more (up to 25 s between reports).
// After a persistent hang is reported the watch starts afresh.
class UnresponsiveWatch {
 public:
  using Clock = std::chrono::steady_clock;
  UnresponsiveWatch(std::size_t min_reports = 2, Clock::duration min_span = std::chrono::seconds(15),
                    Clock::duration max_gap = std::chrono::seconds(25))
      : min_reports_(min_reports), min_span_(min_span), max_gap_(max_gap) {}

  // Records one report at `now`; true when the hang has now persisted long enough to act on.
  bool report(Clock::time_point now);

 private:
  std::size_t min_reports_;
  Clock::duration min_span_;
  Clock::duration max_gap_;
  std::optional<Clock::time_point> first_;
  Clock::time_point last_{};
  std::size_t count_ = 0;
};

}  // namespace orvexa::host
