#include "process_census.h"

#include <dirent.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string_view>

#include "process_tree.h"

namespace orvexa::soak {

namespace {

struct DirClose {
  void operator()(DIR* dir) const { closedir(dir); }
};
using DirPtr = std::unique_ptr<DIR, DirClose>;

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
    if (name == "Rss") use.rss_kib = kib;
    if (name == "Pss") use.pss_kib = kib;
    if (name == "Private_Dirty") use.dirty_kib = kib;
  }
  return use;
}

void add(MemoryUse& total, const MemoryUse& part) {
  total.rss_kib += part.rss_kib;
  total.pss_kib += part.pss_kib;
  total.dirty_kib += part.dirty_kib;
}

// The listing's own descriptor is among this process's, not among another's.
int open_descriptors(pid_t pid) {
  DirPtr folder(opendir(("/proc/" + std::to_string(pid) + "/fd").c_str()));
  if (!folder) return -1;
  int count = 0;
  while (const dirent* item = readdir(folder.get())) {
    if (item->d_name[0] != '.') ++count;
  }
  return pid == getpid() ? count - 1 : count;
}

}  // namespace

ProcessCensus take_process_census(pid_t root) {
  ProcessCensus census;
  census.own = memory_use(root);
  census.tree = census.own;
  for (const e2e::ProcessEntry& entry : e2e::descendants_of(root)) {
    add(census.tree, memory_use(entry.pid));
    // A child that has exited but was never waited for counts against its parent, whatever it was.
    if (!entry.ended && entry.command.rfind("WebKit", 0) == 0) {
      ++census.engine_processes;
    } else {
      census.others.push_back(entry.command + (entry.ended ? " (zombie)" : ""));
    }
  }
  census.open_descriptors = open_descriptors(root);
  return census;
}

ProcessCensus take_process_census() {
  ProcessCensus census = take_process_census(getpid());
  // Live allocations alone: freed memory the allocator keeps still counts as dirty pages.
  const struct mallinfo2 heap = mallinfo2();
  census.heap_in_use_kib = static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
  return census;
}

}  // namespace orvexa::soak
