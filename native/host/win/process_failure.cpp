#include "host/win/process_failure.h"

namespace orvexa::host::win {

FailureAction EngineFailures::on_failure(COREWEBVIEW2_PROCESS_FAILED_KIND kind, Clock::time_point now) {
  if (given_up_) return FailureAction::none;
  FailureAction action = FailureAction::none;
  switch (kind) {
    case COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED:
      action = FailureAction::recreate;
      break;
    case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED:
      action = FailureAction::reload;
      break;
    case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE:
      // The runtime repeats the report while the page stays hung.
      return hangs_.report(now) ? FailureAction::reload : FailureAction::none;
    default:
      // A frame's process, GPU, utility and other helper processes.
      return FailureAction::none;
  }
  if (crashes_.take(now)) return action;
  given_up_ = true;
  return FailureAction::give_up;
}

}  // namespace orvexa::host::win
