#include "host/win/process_failure.h"

namespace orvexa::host::win {

FailureAction EngineFailures::on_failure(COREWEBVIEW2_PROCESS_FAILED_KIND kind,
                                         Clock::time_point now) {
  if (given_up_) return FailureAction::none;
  switch (kind) {
    case COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED:
      return charged(FailureAction::recreate, now);
    case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED:
      return charged(FailureAction::reload, now);
    case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE:
      // The runtime repeats the report while the page stays hung.
      return hangs_.report(now) ? on_persistent_hang(now) : FailureAction::none;
    default:
      // A frame's process, GPU, utility and other helper processes.
      return FailureAction::none;
  }
}

// A reload cures a page that hung once. One that hangs again soon after is no passing hang: the
// renderer gets a web view of its own, at the price of a crash.
FailureAction EngineFailures::on_persistent_hang(Clock::time_point now) {
  const bool again = hang_recovered_at_ && now - *hang_recovered_at_ < hang_again_within;
  hang_recovered_at_ = now;
  if (!again) {
    hang_recreations_ = 0;
    return FailureAction::reload;
  }
  if (++hang_recreations_ > hang_recreations_in_a_row) {
    given_up_ = true;
    return FailureAction::give_up;
  }
  return charged(FailureAction::recreate, now);
}

FailureAction EngineFailures::charged(FailureAction action, Clock::time_point now) {
  if (crashes_.take(now)) return action;
  given_up_ = true;
  return FailureAction::give_up;
}

}  // namespace orvexa::host::win
