#include "census_rises.h"

namespace orvexa::soak {

namespace {

std::string rose(const std::string& what, std::size_t before, std::size_t after) {
  return what + " rose from " + std::to_string(before) + " to " + std::to_string(after);
}

}  // namespace

std::vector<std::string> census_rises(const ProcessCensus& before, const ProcessCensus& after) {
  std::vector<std::string> rises;
  if (after.open_descriptors > before.open_descriptors) {
    rises.push_back(rose("open descriptors", before.open_descriptors, after.open_descriptors));
  }
  if (after.others.size() > before.others.size()) {
    rises.push_back(
        rose("child processes other than the engine's", before.others.size(), after.others.size()) +
        " (" + joined_names(after.others) + ")");
  }
  if (after.engine_processes > before.engine_processes) {
    rises.push_back(rose("engine processes", before.engine_processes, after.engine_processes));
  }
  return rises;
}

std::string joined_names(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text.empty() ? "none" : text;
}

}  // namespace orvexa::soak
