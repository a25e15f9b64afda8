#include "process_census.h"

#include <dirent.h>
#include <malloc.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string_view>

namespace orvexa::soak {

namespace {

struct DirClose {
  void operator()(DIR* dir) const { closedir(dir); }
};
using DirPtr = std::unique_ptr<DIR, DirClose>;

struct ProcessEntry {
  pid_t parent = 0;
  char state = '?';
  std::string name;
};

bool read_pid(std::string_view text, pid_t& pid) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
  return error == std::errc() && end == text.data() + text.size();
}

// /proc/<pid>/stat: "pid (name) state ppid …"; the name may itself hold spaces and brackets.
bool read_process_entry(pid_t pid, ProcessEntry& entry) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return false;
  const auto open = line.find('(');
  const auto close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  entry.name = line.substr(open + 1, close - open - 1);
  std::istringstream rest(line.substr(close + 1));
  return static_cast<bool>(rest >> entry.state >> entry.parent);
}

std::map<pid_t, ProcessEntry> all_processes() {
  std::map<pid_t, ProcessEntry> processes;
  DirPtr proc(opendir("/proc"));
  if (!proc) return processes;
  while (const dirent* item = readdir(proc.get())) {
    pid_t pid = 0;
    ProcessEntry entry;
    if (read_pid(item->d_name, pid) && read_process_entry(pid, entry)) processes[pid] = entry;
  }
  return processes;
}

std::vector<pid_t> descendants_of(pid_t root, const std::map<pid_t, ProcessEntry>& processes) {
  std::vector<pid_t> found;
  std::vector<pid_t> parents{root};
  while (!parents.empty()) {
    const pid_t parent = parents.back();
    parents.pop_back();
    for (const auto& [pid, entry] : processes) {
      if (entry.parent == parent) {
        found.push_back(pid);
        parents.push_back(pid);
      }
    }
  }
  return found;
}

// From /proc/<pid>/smaps_rollup; nothing for a process without memory (a zombie) or one that
// is gone.
MemoryUse memory_use(pid_t pid) {
  MemoryUse use;
  std::ifstream file("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  while (std::getline(file, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string_view name(line.data(), colon);
    const long kib = std::strtol(line.c_str() + colon + 1, nullptr, 10);
    if (name == "Pss") use.pss_kib = kib;
    if (name == "Private_Dirty") use.dirty_kib = kib;
  }
  return use;
}

void add(MemoryUse& total, const MemoryUse& part) {
  total.pss_kib += part.pss_kib;
  total.dirty_kib += part.dirty_kib;
}

int open_descriptors() {
  DirPtr folder(opendir("/proc/self/fd"));
  if (!folder) return -1;
  int count = 0;
  while (const dirent* item = readdir(folder.get())) {
    if (item->d_name[0] != '.') ++count;
  }
  return count - 1;  // the listing's own descriptor
}

}  // namespace

ProcessCensus take_process_census() {
  ProcessCensus census;
  const pid_t self = getpid();
  census.own = memory_use(self);
  census.tree = census.own;
  const auto processes = all_processes();
  for (const pid_t pid : descendants_of(self, processes)) {
    const ProcessEntry& entry = processes.at(pid);
    add(census.tree, memory_use(pid));
    // A child that has exited but was never waited for counts against us, whatever it was.
    if (entry.state != 'Z' && entry.name.rfind("WebKit", 0) == 0) {
      ++census.engine_processes;
    } else {
      census.others.push_back(entry.name + (entry.state == 'Z' ? " (zombie)" : ""));
    }
  }
  census.open_descriptors = open_descriptors();
  // Live allocations alone: freed memory the allocator keeps still counts as dirty pages.
  const struct mallinfo2 heap = mallinfo2();
  census.heap_in_use_kib = static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
  return census;
}

}  // namespace orvexa::soak
