#pragma once

#include <string>

#include "common/result.h"
#include "platform/unique_fd.h"

namespace orvexa::network_soak {

// Listens to the same rtnetlink groups as the program's network watch (links, IPv4 and IPv6
// addresses and routes) and counts the change notifications the kernel sends: what the soak
// made happen, counted as the program is told of it.
class NotificationListener {
 public:
  static Result<NotificationListener, std::string> open();

  // Reads what has arrived without waiting; gives how many change notifications it held.
  long drain();
  // Times the kernel dropped notifications because this socket's queue was full: a count that
  // is then too low.
  long overflows() const { return overflows_; }

 private:
  explicit NotificationListener(platform::UniqueFd fd) : fd_(std::move(fd)) {}

  platform::UniqueFd fd_;
  long overflows_ = 0;
};

}  // namespace orvexa::network_soak
