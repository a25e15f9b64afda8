#include "soak_check.h"

#include "census_rises.h"

namespace orvexa::soak {

std::vector<std::string> check_failures(const SoakSample& first, const SoakSample& last) {
  std::vector<std::string> failures = census_rises(first.census, last.census);
  if (last.mismatches > 0) {
    failures.push_back(std::to_string(last.mismatches) + " answers differed from the direct query");
  }
  if (last.rejected > 0) {
    failures.push_back(std::to_string(last.rejected) + " calls were rejected");
  }
  return failures;
}

}  // namespace orvexa::soak
