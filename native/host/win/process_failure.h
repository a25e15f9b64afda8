#pragma once

#include <WebView2.h>

#include "host/recovery_budget.h"
#include "host/unresponsive_watch.h"

namespace orvexa::host::win {

// What the web view does about one reported process failure.
enum class FailureAction {
  none,      // the page goes on working: a helper process the runtime restarts by itself, a
             // frame's process (the top-level document is unaffected), a hang not yet persistent
  reload,    // the page's process is gone, or has hung for good: load the page again
  recreate,  // the browser process is gone: the web view must be made anew
  give_up,   // the engine keeps failing: show a message in place of the page
};

// Decides, failure by failure, what the web view does: crashes are recovered from at most 3
// times a minute, then the window gives up; an unresponsive page is reloaded only when the
// runtime's reports persist (UnresponsiveWatch), which spends nothing of the crash budget.
class EngineFailures {
 public:
  using Clock = RecoveryBudget::Clock;
  FailureAction on_failure(COREWEBVIEW2_PROCESS_FAILED_KIND kind, Clock::time_point now = Clock::now());

 private:
  RecoveryBudget crashes_{3, std::chrono::minutes(1)};
  UnresponsiveWatch hangs_;
  bool given_up_ = false;
};

}  // namespace orvexa::host::win
