#include "process_tree.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace orvexa::e2e {

namespace {

struct Row {
  pid_t parent = 0;
  std::string command;
  bool ended = false;
};

// The parent, short name and state of every process, from /proc/<pid>/stat.
std::map<pid_t, Row> process_table() {
  std::map<pid_t, Row> table;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;  // it ended meanwhile
    // "pid (name) state ppid …": the name may hold blanks and parentheses.
    const auto open = line.find('(');
    const auto close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    std::istringstream fields(line.substr(close + 2));
    char state = 0;
    pid_t parent = 0;
    fields >> state >> parent;
    table[static_cast<pid_t>(std::stol(name))] = {
        parent, line.substr(open + 1, close - open - 1), state == 'Z' || state == 'X'};
  }
  return table;
}

}  // namespace

std::vector<ProcessEntry> descendants_of(pid_t ancestor) {
  const auto table = process_table();
  std::vector<ProcessEntry> found;
  for (const auto& [pid, row] : table) {
    for (pid_t current = row.parent; current > 1;) {
      if (current == ancestor) {
        found.push_back({pid, row.command, row.ended});
        break;
      }
      const auto parent = table.find(current);
      if (parent == table.end()) break;
      current = parent->second.parent;
    }
  }
  return found;
}

bool process_running(pid_t pid) {
  const auto table = process_table();
  const auto found = table.find(pid);
  return found != table.end() && !found->second.ended;
}

std::vector<pid_t> own_processes_named(const std::string& prefix) {
  std::vector<pid_t> found;
  for (const ProcessEntry& process : descendants_of(getpid())) {
    if (!process.ended && process.command.rfind(prefix, 0) == 0) found.push_back(process.pid);
  }
  return found;
}

}  // namespace orvexa::e2e
