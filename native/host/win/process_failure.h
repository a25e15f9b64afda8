#pragma once

#include <WebView2.h>

#include <functional>

#include "host/recovery_budget.h"

namespace orvexa::host::win {

enum class Recovery {
  none,      // the failure leaves the page working (a helper process that the engine restarts)
  reload,    // the page's process is gone: reload the page
  recreate,  // the browser process is gone: the web view must be made anew
};

// What a process failure of `kind` asks for.
Recovery recovery_for(COREWEBVIEW2_PROCESS_FAILED_KIND kind);

using host::RecoveryBudget;

// ProcessFailed: reloads the page, or calls `recreate` when the browser process is gone, while
// the budget lasts; after that the window is left as it is.
HRESULT handle_process_failure(ICoreWebView2* sender, ICoreWebView2ProcessFailedEventArgs* failure,
                               RecoveryBudget& budget, const std::function<void()>& recreate,
                               RecoveryBudget::Clock::time_point now = RecoveryBudget::Clock::now());

}  // namespace orvexa::host::win
