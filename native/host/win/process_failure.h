#pragma once

#include <WebView2.h>

#include <chrono>
#include <deque>
#include <functional>

namespace orvexa::host::win {

enum class Recovery {
  none,      // the failure leaves the page working (a helper process that the engine restarts)
  reload,    // the page's process is gone: reload the page
  recreate,  // the browser process is gone: the web view must be made anew
};

// What a process failure of `kind` asks for.
Recovery recovery_for(COREWEBVIEW2_PROCESS_FAILED_KIND kind);

// Bounds a crash loop: at most `limit` recoveries within `period`.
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

// ProcessFailed: reloads the page, or calls `recreate` when the browser process is gone, while
// the budget lasts; after that the window is left as it is.
HRESULT handle_process_failure(ICoreWebView2* sender, ICoreWebView2ProcessFailedEventArgs* failure,
                               RecoveryBudget& budget, const std::function<void()>& recreate,
                               RecoveryBudget::Clock::time_point now = RecoveryBudget::Clock::now());

}  // namespace orvexa::host::win
