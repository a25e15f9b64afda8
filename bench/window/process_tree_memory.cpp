#include "process_tree_memory.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "process_parents.h"

namespace orvexa::bench {

namespace {

std::optional<long> pss_kib(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  for (std::string line; std::getline(rollup, line);) {
    if (!line.starts_with("Pss:")) continue;
    std::istringstream fields(line.substr(4));
    long kib = 0;
    if (fields >> kib) return kib;
  }
  return std::nullopt;
}

}  // namespace

std::optional<TreeMemory> process_tree_memory(pid_t root) {
  const std::multimap<pid_t, pid_t> children = processes_by_parent();
  const std::optional<long> root_kib = pss_kib(root);
  if (!root_kib) return std::nullopt;
  TreeMemory memory{*root_kib, 1};
  std::vector<pid_t> pending = {root};
  while (!pending.empty()) {
    const pid_t parent = pending.back();
    pending.pop_back();
    const auto [first, last] = children.equal_range(parent);
    for (auto child = first; child != last; ++child) {
      if (const std::optional<long> kib = pss_kib(child->second)) {
        memory.pss_kib += *kib;
        ++memory.processes;
      }
      pending.push_back(child->second);
    }
  }
  return memory;
}

}  // namespace orvexa::bench
