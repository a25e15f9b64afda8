#include "host/change_burst.h"

#include <algorithm>

namespace orvexa::host {

ChangeBurst::Clock::time_point ChangeBurst::changed(Clock::time_point now) {
  // Later changes leave this alone, so the bound keeps counting from the first.
  if (!first_) first_ = now;
  return std::min(now + timing_.quiet, *first_ + timing_.bound);
}

}  // namespace orvexa::host
