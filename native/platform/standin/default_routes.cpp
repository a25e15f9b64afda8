/*
 * Picks the default routes out of the kernel's IPv4 and IPv6 route tables, passed in as text. Both
 * functions split the text into lines and fields, parse the fields they need, and pass over a row
 * that is too short, does not parse, is not a default route or fails the shared flag test. They
 * read no files and keep no state.
 */
#include "platform/standin/default_routes.h"

#include <net/route.h>

#include <optional>

#include "platform/standin/address_text.h"
#include "platform/standin/proc_net_fields.h"

namespace orvexa::platform {

namespace {

// Flags 0x0201 are refused: the route is up, but it also rejects.
bool usable(std::uint32_t flags) { return (flags & RTF_UP) != 0 && (flags & RTF_REJECT) == 0; }

}  // namespace

std::vector<Ipv4DefaultRoute> ipv4_default_routes(std::string_view proc_net_route) {
  // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT; the first line
  // holds the column names.
  std::vector<Ipv4DefaultRoute> routes;
  for (const std::string_view line : table_lines(proc_net_route)) {
    const std::vector<std::string_view> fields = line_fields(line);
    // The mask in fields[7] is the last field read, so eight fields are enough.
    if (fields.size() < 8) continue;
    const std::optional<in_addr> destination = parse_hex_ipv4(fields[1]);
    const std::optional<in_addr> gateway = parse_hex_ipv4(fields[2]);
    const std::optional<std::uint32_t> flags = parse_hex_number(fields[3]);
    const std::optional<in_addr> mask = parse_hex_ipv4(fields[7]);
    if (!destination || !gateway || !flags || !mask) continue;
    if (destination->s_addr != 0 || mask->s_addr != 0 || !usable(*flags)) continue;
    routes.push_back({std::string(fields[0]), address_text(*gateway)});
  }
  return routes;
}

std::vector<Ipv6DefaultRoute> ipv6_default_routes(std::string_view proc_net_ipv6_route) {
  // destination, its prefix length, source, its prefix length, next hop, metric, reference
  // count, use count, flags, device.
  std::vector<Ipv6DefaultRoute> routes;
  for (const std::string_view line : table_lines(proc_net_ipv6_route)) {
    const std::vector<std::string_view> fields = line_fields(line);
    if (fields.size() < 10) continue;
    const std::optional<in6_addr> destination = parse_hex_ipv6(fields[0]);
    // The length is hexadecimal too: "40" means 64 bits.
    const std::optional<std::uint32_t> prefix_length = parse_hex_number(fields[1]);
    const std::optional<in6_addr> next_hop = parse_hex_ipv6(fields[4]);
    const std::optional<std::uint32_t> flags = parse_hex_number(fields[8]);
    if (!destination || !prefix_length || !next_hop || !flags) continue;
    if (!IN6_IS_ADDR_UNSPECIFIED(&*destination) || *prefix_length != 0 || !usable(*flags)) {
      continue;
    }
    // The flag is kept because link-local next hops are printed with a zone.
    routes.push_back(
        {std::string(fields[9]), {address_text(*next_hop), IN6_IS_ADDR_LINKLOCAL(&*next_hop)}});
  }
  return routes;
}

}  // namespace orvexa::platform
