#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvexa::query {

// One network adapter as the report showed it, or the placeholder that stands for none.
// Values are the report's text; they are never checked for being well-formed addresses.
struct NetworkInterfaceInfo {
  std::string name;
  std::string friendly_name;  // always the same text as `name`
  std::string ip;
  std::optional<std::string> ipv6;  // absent only in the placeholder record
  std::string subnet_mask;
  std::string gateway;
  bool is_ipv4 = true;

  friend bool operator==(const NetworkInterfaceInfo&, const NetworkInterfaceInfo&) = default;
};

using NetworkInterfaceList = std::vector<NetworkInterfaceInfo>;

}  // namespace orvexa::query
