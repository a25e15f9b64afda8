#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

namespace orvexa::host {

// Tells a hung page from a busy one. WebView2 reports an unresponsive page again every few
// seconds for as long as it stays hung, so a single report is no reason to act: only reports
// that keep coming (`min_reports` of them, each within `max_gap` of the last, spanning at least
// `min_span`) are. After a persistent hang is reported the watch starts afresh.
class UnresponsiveWatch {
 public:
  using Clock = std::chrono::steady_clock;
  UnresponsiveWatch(std::size_t min_reports = 3, Clock::duration min_span = std::chrono::seconds(15),
                    Clock::duration max_gap = std::chrono::seconds(10))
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
