#include "contender_processes.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

namespace orvexa::bench {

namespace {

const ProcessEntry* find_process(const std::vector<ProcessEntry>& table, pid_t pid) {
  const auto found = std::find_if(table.begin(), table.end(),
                                  [pid](const auto& entry) { return entry.pid == pid; });
  return found == table.end() ? nullptr : &*found;
}

// The children of `reaper` other than `program` and session processes.
std::vector<pid_t> adopted_processes(const std::vector<ProcessEntry>& table, pid_t program,
                                     pid_t reaper) {
  std::vector<pid_t> adopted;
  for (const ProcessEntry& entry : table) {
    if (entry.parent == reaper && entry.pid != program && !is_session_process(entry)) {
      adopted.push_back(entry.pid);
    }
  }
  return adopted;
}

}  // namespace

bool is_session_process(const ProcessEntry& process) {
  // The kernel keeps 15 characters of a command name.
  constexpr std::array<std::string_view, 4> buses = {"dbus-daemon", "dbus-launch", "dbus-broker",
                                                     "dbus-broker-launch"};
  const bool bus = std::any_of(buses.begin(), buses.end(), [&](std::string_view bus_name) {
    return process.name == bus_name.substr(0, 15);
  });
  return bus || process.bus_activated;
}

std::vector<pid_t> contender_processes(const std::vector<ProcessEntry>& table, pid_t program,
                                       pid_t reaper) {
  std::multimap<pid_t, const ProcessEntry*> children;
  for (const ProcessEntry& entry : table) children.emplace(entry.parent, &entry);

  std::vector<pid_t> found;
  if (const ProcessEntry* root = find_process(table, program); root && !is_session_process(*root)) {
    found.push_back(program);
  }
  for (const pid_t adopted : adopted_processes(table, program, reaper)) found.push_back(adopted);
  // Each process found brings its children, but no session process nor anything below one.
  for (std::size_t next = 0; next < found.size(); ++next) {
    const auto [first, last] = children.equal_range(found[next]);
    for (auto child = first; child != last; ++child) {
      if (!is_session_process(*child->second)) found.push_back(child->second->pid);
    }
  }
  return found;
}

}  // namespace orvexa::bench
