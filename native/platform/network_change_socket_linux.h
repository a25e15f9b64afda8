#pragma once

#include "common/result.h"
#include "platform/unique_fd.h"

namespace orvexa::platform {

// A netlink route socket subscribed to what changes the list of interfaces or what it shows:
// links coming and going, IPv4 and IPv6 addresses added and removed, routes (the gateways).
// Non-blocking, so that a main loop can watch its descriptor and drain it when it is readable.
class NetworkChangeSocket {
 public:
  // The socket, or the errno that refused it.
  static Result<NetworkChangeSocket, int> open();
  // Reads from a descriptor that is already open instead, as it reads the route socket: for
  // tests, which feed it through a socket pair.
  static NetworkChangeSocket adopt(UniqueFd fd) { return NetworkChangeSocket(std::move(fd)); }

  int fd() const { return fd_.get(); }

  // Reads every message waiting, without blocking; says whether any of them told a change. A
  // queue that overflowed (ENOBUFS) lost messages, which counts as a change; any other error is
  // the errno.
  Result<bool, int> drain();

 private:
  explicit NetworkChangeSocket(UniqueFd fd) : fd_(std::move(fd)) {}
  UniqueFd fd_;
};

}  // namespace orvexa::platform
