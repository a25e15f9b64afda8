#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvexa::platform {

struct DeviceAddress {
  std::string device;
  std::string address;

  friend bool operator==(const DeviceAddress&, const DeviceAddress&) = default;
};

// The temporary (privacy) IPv6 addresses listed in the text of /proc/net/if_inet6. The address
// list of getifaddrs does not carry this flag.
std::vector<DeviceAddress> temporary_ipv6_addresses(std::string_view proc_net_if_inet6);

}  // namespace orvexa::platform
