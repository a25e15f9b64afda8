#pragma once

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>

#include "platform/process.h"

namespace orvexa::platform {

// The moment by which a child must have finished, and the limit it was made from.
struct Deadline {
  std::chrono::steady_clock::time_point at;
  std::chrono::milliseconds limit;
};

// A limit of a year is as good as none; capping it keeps the clock arithmetic from overflowing.
inline Deadline deadline_after(std::chrono::milliseconds limit) {
  using namespace std::chrono;
  limit = std::clamp(limit, milliseconds::zero(), duration_cast<milliseconds>(hours(24 * 365)));
  return {steady_clock::now() + limit, limit};
}

inline bool has_passed(const Deadline& deadline) {
  return std::chrono::steady_clock::now() >= deadline.at;
}

// Milliseconds left until the deadline, rounded up so a poll never wakes just before it.
inline int poll_timeout(const Deadline& deadline) {
  using namespace std::chrono;
  const auto left = ceil<milliseconds>(deadline.at - steady_clock::now()).count();
  return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

inline ProcessFailure timeout_failure(const Deadline& deadline) {
  return {0, "the process did not finish within " + std::to_string(deadline.limit.count()) +
                 " ms and was ended"};
}

}  // namespace orvexa::platform
