#include "platform/standin/temporary_ipv6_addresses.h"

#include <linux/if_addr.h>

#include <optional>

#include "platform/standin/address_text.h"
#include "platform/standin/proc_net_fields.h"

namespace orvexa::platform {

std::vector<DeviceAddress> temporary_ipv6_addresses(std::string_view proc_net_if_inet6) {
  // address, interface index, prefix length, scope, flags, device; all numbers hexadecimal.
  std::vector<DeviceAddress> addresses;
  for (const std::string_view line : table_lines(proc_net_if_inet6)) {
    const std::vector<std::string_view> fields = line_fields(line);
    if (fields.size() < 6) continue;
    const std::optional<in6_addr> address = parse_hex_ipv6(fields[0]);
    const std::optional<std::uint32_t> flags = parse_hex_number(fields[4]);
    if (!address || !flags || (*flags & IFA_F_TEMPORARY) == 0) continue;
    addresses.push_back({std::string(fields[5]), address_text(*address)});
  }
  return addresses;
}

}  // namespace orvexa::platform
