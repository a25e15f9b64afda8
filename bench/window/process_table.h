#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace orvexa::bench {

struct ProcessEntry {
  pid_t pid = 0;
  pid_t parent = 0;
  std::string name;  // the kernel's command name, cut to 15 characters
  // Started on demand by a message bus, which puts DBUS_STARTER_BUS_TYPE into the environment of
  // every service it starts; what that service starts in turn inherits it.
  bool bus_activated = false;
};

// Every process now running, zombies included.
std::vector<ProcessEntry> read_process_table();

}  // namespace orvexa::bench
