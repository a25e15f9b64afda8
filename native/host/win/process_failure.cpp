#include "host/win/process_failure.h"

namespace orvexa::host::win {

Recovery recovery_for(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
  switch (kind) {
    case COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED:
      return Recovery::recreate;
    case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED:
    case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE:
    case COREWEBVIEW2_PROCESS_FAILED_KIND_FRAME_RENDER_PROCESS_EXITED:
      return Recovery::reload;
    default:
      // GPU, utility and other helper processes: the engine starts them again by itself.
      return Recovery::none;
  }
}

HRESULT handle_process_failure(ICoreWebView2* sender, ICoreWebView2ProcessFailedEventArgs* failure,
                               RecoveryBudget& budget, const std::function<void()>& recreate,
                               RecoveryBudget::Clock::time_point now) {
  if (failure == nullptr) return S_OK;
  COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
  if (FAILED(failure->get_ProcessFailedKind(&kind))) return S_OK;
  const Recovery recovery = recovery_for(kind);
  if (recovery == Recovery::none || !budget.take(now)) return S_OK;
  if (recovery == Recovery::reload && sender != nullptr) {
    sender->Reload();
  } else if (recovery == Recovery::recreate && recreate) {
    recreate();
  }
  return S_OK;
}

}  // namespace orvexa::host::win
