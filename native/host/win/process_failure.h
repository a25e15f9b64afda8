#pragma once

#include <WebView2.h>

#include <optional>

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
// times a minute, then the window gives up. An unresponsive page is acted on only when the
// runtime's reports persist (UnresponsiveWatch): the first time by a reload, which spends
// nothing of the crash budget; a page that hangs again within a minute of being reloaded or made
// anew for a hang is made anew, as for a crash and charged to the same budget. Such hangs in a
// row are made anew at most 3 times, as many as the budget allows a minute (a hang takes 15 s
// to show, so they might never fill a minute's budget): a page that hangs on every load ends in
// the message instead of being reloaded forever.
class EngineFailures {
 public:
  using Clock = RecoveryBudget::Clock;
  FailureAction on_failure(COREWEBVIEW2_PROCESS_FAILED_KIND kind,
                           Clock::time_point now = Clock::now());

 private:
  FailureAction on_persistent_hang(Clock::time_point now);
  FailureAction charged(FailureAction action, Clock::time_point now);

  static constexpr Clock::duration hang_again_within = std::chrono::minutes(1);
  static constexpr int hang_recreations_in_a_row = 3;

  RecoveryBudget crashes_{3, std::chrono::minutes(1)};
  UnresponsiveWatch hangs_;
  std::optional<Clock::time_point> hang_recovered_at_;
  int hang_recreations_ = 0;
  bool given_up_ = false;
};

}  // namespace orvexa::host::win
