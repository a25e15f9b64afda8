#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/result.h"

namespace orvexa::platform {

// A watch on the machine's network: interfaces coming and going, their addresses and the routes
// (the gateways). The system tells of each change; nothing is polled. Destroying the watch stops
// it, and `changed` is not called after that.
class NetworkWatch {
 public:
  virtual ~NetworkWatch() = default;
};

// Starts watching from the calling thread, which runs the program's event loop (GLib's default
// main context on Linux, the thread's message loop on Windows). `changed` runs on that thread,
// once for each batch of changes the system reports. Says why the system refused the watch.
Result<std::unique_ptr<NetworkWatch>, std::string> watch_network(std::function<void()> changed);

}  // namespace orvexa::platform
