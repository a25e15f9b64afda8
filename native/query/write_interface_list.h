#pragma once

#include <string>

#include "query/network_interface_info.h"

namespace orvexa::query {

// The reply text of get_network_interfaces: a compact JSON array of one object per record,
// members in declaration order, non-ASCII text written as UTF-8, `ipv6` null when absent.
std::string write_interface_list(const NetworkInterfaceList& interfaces);

}  // namespace orvexa::query
