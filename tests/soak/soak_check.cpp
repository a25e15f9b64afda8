#include "soak_check.h"

namespace orvexa::soak {

namespace {

std::string rose(const std::string& what, std::size_t before, std::size_t after) {
  return what + " rose from " + std::to_string(before) + " to " + std::to_string(after);
}

}  // namespace

std::vector<std::string> check_failures(const SoakSample& first, const SoakSample& last) {
  std::vector<std::string> failures;
  const ProcessCensus& before = first.census;
  const ProcessCensus& after = last.census;
  if (after.open_descriptors > before.open_descriptors) {
    failures.push_back(rose("open descriptors", before.open_descriptors, after.open_descriptors));
  }
  if (after.others.size() > before.others.size()) {
    std::string names;
    for (const std::string& name : after.others) names += (names.empty() ? "" : ", ") + name;
    failures.push_back(
        rose("child processes other than the engine's", before.others.size(), after.others.size()) +
        " (" + names + ")");
  }
  if (after.engine_processes > before.engine_processes) {
    failures.push_back(rose("engine processes", before.engine_processes, after.engine_processes));
  }
  if (last.mismatches > 0) {
    failures.push_back(std::to_string(last.mismatches) + " answers differed from the direct query");
  }
  if (last.rejected > 0) {
    failures.push_back(std::to_string(last.rejected) + " calls were rejected");
  }
  return failures;
}

}  // namespace orvexa::soak
