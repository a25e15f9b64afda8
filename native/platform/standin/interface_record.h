#pragma once

#include <string>
#include <vector>

namespace orvexa::platform {

// How the report names an adapter's kind in its header line.
enum class AdapterKind { ethernet, wireless_lan, tunnel, ppp, unknown };

struct Ipv4Assignment {
  std::string address;
  std::string subnet_mask;
};

enum class Ipv6Role { global, temporary, link_local };

// An IPv6 address as text, without a zone: the report adds the interface index to link-local ones.
struct Ipv6Assignment {
  std::string address;
  Ipv6Role role = Ipv6Role::global;
};

struct Ipv6Gateway {
  std::string address;
  bool link_local = false;

  friend bool operator==(const Ipv6Gateway&, const Ipv6Gateway&) = default;
};

// One network interface as the report shows it. Lists keep the order in which they were found.
struct InterfaceRecord {
  unsigned index = 0;
  std::string name;
  AdapterKind kind = AdapterKind::unknown;
  // Up and with a carrier; anything else is reported as "Media disconnected".
  bool connected = false;
  std::vector<Ipv4Assignment> ipv4;
  std::vector<Ipv6Assignment> ipv6;
  std::vector<Ipv6Gateway> ipv6_gateways;
  std::vector<std::string> ipv4_gateways;
};

}  // namespace orvexa::platform
