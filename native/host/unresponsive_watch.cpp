#include "host/unresponsive_watch.h"

namespace orvexa::host {

bool UnresponsiveWatch::report(Clock::time_point now) {
  // A report long after the last one belongs to a new hang; the page answered in between.
  if (!first_ || now - last_ > max_gap_ || now < last_) {
    first_ = now;
    count_ = 0;
  }
  last_ = now;
  ++count_;
  if (count_ < min_reports_ || now - *first_ < min_span_) return false;
  first_.reset();
  count_ = 0;
  return true;
}

}  // namespace orvexa::host
