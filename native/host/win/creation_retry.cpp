#include "host/win/creation_retry.h"

#include <algorithm>

namespace orvexa::host::win {

bool folder_held(HRESULT result) {
  return result == HRESULT_FROM_WIN32(ERROR_INVALID_STATE) || result == HRESULT_FROM_WIN32(ERROR_BUSY);
}

std::optional<CreationRetries::Wait> CreationRetries::after_failure(CreationStage stage,
                                                                    HRESULT result,
                                                                    Clock::time_point now) {
  if (folder_held(result)) {
    if (!held_since_) held_since_ = now;
    const auto left = held_allowance - (now - *held_since_);
    if (left <= Clock::duration::zero()) return std::nullopt;
    // The last try comes at the end of the allowance, not past it.
    const Wait wait = std::min(next_held_wait_, std::chrono::ceil<Wait>(left));
    next_held_wait_ = std::min(next_held_wait_ * 2, longest_wait);
    return wait;
  }
  if (stage == CreationStage::controller && ++other_failures_ < controller_attempts) return first_wait;
  return std::nullopt;
}

}  // namespace orvexa::host::win
