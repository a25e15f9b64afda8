/*
 * Renders interface records as the text of Windows' ipconfig. The entry point sorts pointers to
 * the records by index, writes the title and then appends one block per interface to a single
 * output string. Each block is built by helpers that write a fixed label, a value and a line end,
 * so the layout is held in the label constants and in the order of the calls. A disconnected
 * interface gets a short block without addresses or gateways.
 */
#include "platform/standin/ipconfig_report.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace orvexa::platform {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Every label is padded with dots to the same width, so all values start in one column; a
// second gateway sits alone in that column on the next line.
constexpr std::string_view kDnsSuffix = "   Connection-specific DNS Suffix  . : ";
// Each label is 39 characters long, including the blank after the colon. That blank stays even
// when the value is empty, so such lines end in a space.
constexpr std::string_view kMediaState = "   Media State . . . . . . . . . . . : ";
constexpr std::string_view kIpv6Address = "   IPv6 Address. . . . . . . . . . . : ";
constexpr std::string_view kTemporaryIpv6 = "   Temporary IPv6 Address. . . . . . : ";
constexpr std::string_view kLinkLocalIpv6 = "   Link-local IPv6 Address . . . . . : ";
constexpr std::string_view kIpv4Address = "   IPv4 Address. . . . . . . . . . . : ";
constexpr std::string_view kSubnetMask = "   Subnet Mask . . . . . . . . . . . : ";
constexpr std::string_view kDefaultGateway = "   Default Gateway . . . . . . . . . : ";

std::string_view kind_text(AdapterKind kind) {
  switch (kind) {
    case AdapterKind::ethernet:
      return "Ethernet";
    case AdapterKind::wireless_lan:
      return "Wireless LAN";
    case AdapterKind::tunnel:
      return "Tunnel";
    case AdapterKind::ppp:
      return "PPP";
    case AdapterKind::unknown:
      // Leaves the switch for the final return, which also covers a value outside the enumerators.
      break;
  }
  return "Unknown";
}

void append_line(std::string& out, std::string_view label, std::string_view value) {
  out.append(label).append(value).append(kLineEnd);
}

// Link-local addresses are ambiguous without their interface: fe80::1 on index 3 becomes
// "fe80::1%3".
std::string with_zone(std::string_view address, unsigned index) {
  return std::string(address) + "%" + std::to_string(index);
}

// Windows lists global addresses first, then temporary ones, then the link-local address.
void append_ipv6_addresses(std::string& out, const InterfaceRecord& interface) {
  // One pass over the list per role groups the output while addresses of the same role keep their
  // order in the record.
  for (const Ipv6Role role : {Ipv6Role::global, Ipv6Role::temporary, Ipv6Role::link_local}) {
    for (const Ipv6Assignment& assignment : interface.ipv6) {
      if (assignment.role != role) continue;
      switch (role) {
        case Ipv6Role::global:
          append_line(out, kIpv6Address, assignment.address);
          break;
        case Ipv6Role::temporary:
          append_line(out, kTemporaryIpv6, assignment.address);
          break;
        case Ipv6Role::link_local:
          append_line(out, kLinkLocalIpv6, with_zone(assignment.address, interface.index));
          break;
      }
    }
  }
}

// The IPv6 gateways come first; the first gateway shares the label's line, each further one
// has a line of its own.
void append_gateways(std::string& out, const InterfaceRecord& interface) {
  std::vector<std::string> gateways;
  for (const Ipv6Gateway& gateway : interface.ipv6_gateways) {
    gateways.push_back(gateway.link_local ? with_zone(gateway.address, interface.index)
                                          : gateway.address);
  }
  gateways.insert(gateways.end(), interface.ipv4_gateways.begin(), interface.ipv4_gateways.end());

  if (gateways.empty()) {
    // The label is printed even without a gateway, with nothing after it.
    append_line(out, kDefaultGateway, "");
    return;
  }
  // The blank label takes its width from the real one, so the column follows if the label changes.
  const std::string continuation(kDefaultGateway.size(), ' ');
  for (std::size_t i = 0; i < gateways.size(); ++i) {
    append_line(out, i == 0 ? kDefaultGateway : std::string_view(continuation), gateways[i]);
  }
}

void append_adapter(std::string& out, const InterfaceRecord& interface) {
  // The title already ends with a blank line, so this one makes two before the first adapter and a
  // single one between adapters.
  out.append(kLineEnd);
  out.append(kind_text(interface.kind)).append(" adapter ").append(interface.name).append(":");
  out.append(kLineEnd).append(kLineEnd);

  // Here the media state comes before the DNS suffix, and addresses or gateways still held in the
  // record are ignored.
  if (!interface.connected) {
    append_line(out, kMediaState, "Media disconnected");
    append_line(out, kDnsSuffix, "");
    return;
  }
  append_line(out, kDnsSuffix, "");
  append_ipv6_addresses(out, interface);
  for (const Ipv4Assignment& assignment : interface.ipv4) {
    append_line(out, kIpv4Address, assignment.address);
    append_line(out, kSubnetMask, assignment.subnet_mask);
  }
  append_gateways(out, interface);
}

}  // namespace

std::string format_ipconfig_report(std::span<const InterfaceRecord> interfaces) {
  // The pointers refer to the caller's records, which are neither copied nor reordered. The stable
  // sort keeps records with equal indexes in the order given.
  std::vector<const InterfaceRecord*> ordered;
  for (const InterfaceRecord& interface : interfaces) ordered.push_back(&interface);
  std::stable_sort(
      ordered.begin(), ordered.end(),
      [](const InterfaceRecord* a, const InterfaceRecord* b) { return a->index < b->index; });

  std::string out;
  out.append(kLineEnd).append("Windows IP Configuration").append(kLineEnd).append(kLineEnd);
  for (const InterfaceRecord* interface : ordered) append_adapter(out, *interface);
  return out;
}

}  // namespace orvexa::platform
