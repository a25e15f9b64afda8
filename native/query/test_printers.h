#pragma once

#include <ostream>

#include "query/network_interface_info.h"

namespace orvexa::query {

// Lets GoogleTest print records readably when a comparison fails.
inline void PrintTo(const NetworkInterfaceInfo& info, std::ostream* out) {
  *out << "{" << info.name << " | " << info.ip << " | " << (info.ipv6 ? *info.ipv6 : "<null>")
       << " | " << info.subnet_mask << " | " << info.gateway << " | " << info.is_ipv4 << "}";
}

}  // namespace orvexa::query
