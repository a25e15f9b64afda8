#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/standin/interface_record.h"

namespace orvexa::platform {

struct Ipv4DefaultRoute {
  std::string device;
  // "0.0.0.0" for a default route without a next hop (straight out of the device).
  std::string gateway;

  friend bool operator==(const Ipv4DefaultRoute&, const Ipv4DefaultRoute&) = default;
};

struct Ipv6DefaultRoute {
  std::string device;
  Ipv6Gateway gateway;

  friend bool operator==(const Ipv6DefaultRoute&, const Ipv6DefaultRoute&) = default;
};

// The usable default routes in the text of /proc/net/route and /proc/net/ipv6_route, in table
// order. Rejecting routes (unreachable, prohibit) and malformed lines are skipped.
std::vector<Ipv4DefaultRoute> ipv4_default_routes(std::string_view proc_net_route);
std::vector<Ipv6DefaultRoute> ipv6_default_routes(std::string_view proc_net_ipv6_route);

}  // namespace orvexa::platform
