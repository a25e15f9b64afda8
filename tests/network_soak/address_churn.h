#pragma once

#include <cstdint>
#include <string>

#include "common/result.h"
#include "platform/unique_fd.h"

namespace orvexa::network_soak {

// Adds and removes IPv4 host addresses (/32) on one interface through rtnetlink, each request
// answered by the kernel before the next: every request is one change the kernel announces to
// whoever listens for address and route changes.
class AddressChurn {
 public:
  // An rtnetlink socket for the interface named `interface`.
  static Result<AddressChurn, std::string> open(const std::string& interface);

  // `address` in host byte order. A failure says what the kernel answered.
  Result<bool, std::string> add(std::uint32_t address);
  Result<bool, std::string> remove(std::uint32_t address);

 private:
  AddressChurn(platform::UniqueFd fd, int interface) : fd_(std::move(fd)), interface_(interface) {}
  Result<bool, std::string> request(int type, int flags, std::uint32_t address);

  platform::UniqueFd fd_;
  int interface_ = 0;
  std::uint32_t sequence_ = 0;
};

// "a.b.c.d" for an address in host byte order.
std::string dotted(std::uint32_t address);

}  // namespace orvexa::network_soak
