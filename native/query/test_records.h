#pragma once

#include <ostream>
#include <string>

#include "query/network_interface_info.h"

namespace orvexa::query {

// A record as the parser emits it: friendly name equal to name, IPv4 true.
inline NetworkInterfaceInfo interface_record(std::string name, std::string ip,
                                             std::optional<std::string> ipv6, std::string mask,
                                             std::string gateway) {
  return {name, name, std::move(ip), std::move(ipv6), std::move(mask), std::move(gateway), true};
}

// Lets GoogleTest print records readably when a comparison fails.
inline void PrintTo(const NetworkInterfaceInfo& info, std::ostream* out) {
  *out << "{" << info.name << " | " << info.ip << " | " << (info.ipv6 ? *info.ipv6 : "<null>")
       << " | " << info.subnet_mask << " | " << info.gateway << " | " << info.is_ipv4 << "}";
}

}  // namespace orvexa::query
