#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace orvexa::e2e {

// A process as /proc shows it.
struct ProcessEntry {
  pid_t pid = 0;
  std::string command;  // the kernel's short name, at most 15 characters
  bool ended = false;   // a zombie: it has ended and its parent has not reaped it yet

  bool operator==(const ProcessEntry&) const = default;
};

// Every living descendant of `ancestor` (children, their children, …), in no set order.
std::vector<ProcessEntry> descendants_of(pid_t ancestor);

// Whether process `pid` exists and has not ended (a zombie has).
bool process_running(pid_t pid);

// The running descendants of this test program whose command name begins with `prefix`
// ("WebKitWebProces", "WebKitNetworkP").
std::vector<pid_t> own_processes_named(const std::string& prefix);

}  // namespace orvexa::e2e
