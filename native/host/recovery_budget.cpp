/*
 * Grant times older than the period are dropped first; a refused request is not recorded.
 */
#include "host/recovery_budget.h"

namespace orvexa::host {

bool RecoveryBudget::take(Clock::time_point now) {
  while (!taken_.empty() && now - taken_.front() >= period_) taken_.pop_front();
  if (taken_.size() >= limit_) return false;
  taken_.push_back(now);
  return true;
}

}  // namespace orvexa::host
