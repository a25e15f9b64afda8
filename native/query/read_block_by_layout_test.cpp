// The reading by layout and value shape, shown on reports read with no language table at all
// (English labels, so that a reader sees what each line is) and, where tables and layout meet,
// with the program's tables.
#include "query/read_block_by_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "query/parse_interface_report.h"
#include "query/report_vocabulary.h"
#include "query/test_records.h"

namespace orvexa::query {
namespace {

struct LayoutParse {
  NetworkInterfaceList interfaces;
  std::vector<std::string> trace;
};

LayoutParse read_report(std::string_view text, const ReportVocabulary& words) {
  LayoutParse parsed;
  parsed.interfaces = parse_interface_report(
      text, [&](std::string_view line) { parsed.trace.emplace_back(line); }, words);
  return parsed;
}

const ReportVocabulary& no_tables() {
  static const ReportVocabulary words = build_report_vocabulary({});
  return words;
}

// An adapter block of /all: none of its host names, dates, physical addresses, DHCP and DNS
// servers becomes a value.
constexpr std::string_view kAllReport =
    "Windows IP Configuration\n"
    "\n"
    "   Host Name . . . . . . . . . . . . : DESKTOP-10JQRQO\n"
    "   Node Type . . . . . . . . . . . . : Hybrid\n"
    "   IP Routing Enabled. . . . . . . . : No\n"
    "\n"
    "Ethernet adapter Ethernet:\n"
    "\n"
    "   Connection-specific DNS Suffix  . :\n"
    "   Description . . . . . . . . . . . : Realtek PCIe GbE Family Controller\n"
    "   Physical Address. . . . . . . . . : F4-B5-20-38-69-28\n"
    "   DHCP Enabled. . . . . . . . . . . : Yes\n"
    "   Link-local IPv6 Address . . . . . : fe80::a9a:f8d8:a0f:4c8f%8(Preferred)\n"
    "   IPv4 Address. . . . . . . . . . . : 10.101.101.150(Preferred)\n"
    "   Subnet Mask . . . . . . . . . . . : 255.255.255.0\n"
    "   Lease Obtained. . . . . . . . . . : Monday, 1 January 2024 10:00:00\n"
    "   Lease Expires . . . . . . . . . . : Tuesday, 2 January 2024 10:00:00\n"
    "   Default Gateway . . . . . . . . . :\n"
    "   DHCP Server . . . . . . . . . . . : 10.101.101.1\n"
    "   DHCPv6 IAID . . . . . . . . . . . : 116700448\n"
    "   DHCPv6 Client DUID. . . . . . . . : 00-01-00-01-2C-30-9C-FE-F4-B5-20-38-69-28\n"
    "   DNS Servers . . . . . . . . . . . : 1.1.1.1\n"
    "                                       9.9.9.9\n"
    "   NetBIOS over Tcpip. . . . . . . . : Enabled\n"
    "\n"
    "Wireless LAN adapter Wi-Fi:\n"
    "\n"
    "   Media State . . . . . . . . . . . : Media disconnected\n"
    "   Physical Address. . . . . . . . . : 18-D6-C7-0D-8F-6B\n"
    "\n"
    "Tunnel adapter Teredo Tunneling Pseudo-Interface:\n"
    "\n"
    "   IPv6 Address. . . . . . . . . . . : 2001:0:5ef5:79fd:38ca:36ff:f5fe:f99c\n"
    "   Default Gateway . . . . . . . . . : ::\n";

TEST(ReadBlockByLayout, FieldsByPlaceAndShapeWithNoTable) {
  struct Case {
    const char* what;
    std::string_view report;
    NetworkInterfaceList expected;
  };
  const Case cases[] = {
      {"/all: lease times before the gateway, DHCP and DNS servers after it; adapters without "
       "an IPv4 address are left out",
       kAllReport,
       {interface_record("Ethernet adapter Ethernet", "10.101.101.150", "fe80::a9a:f8d8:a0f:4c8f%8",
                         "255.255.255.0", "N/A")}},
      {"a two-line gateway gives its IPv4 value; the IPv6 address is the last one above the IPv4 "
       "line",
       "Wireless LAN adapter Wi-Fi:\n"
       "   IPv6 Address. . . . . . . . . . . : 2a04:9546:19ba:af01:c52c:be1:3372:e973\n"
       "   Temporary IPv6 Address. . . . . . : 2a04:9546:19ba:af01:cd1:8efb:95ec:cc18\n"
       "   Link-local IPv6 Address . . . . . : fe80::e436:d5b3:2c27:c44e%5\n"
       "   IPv4 Address. . . . . . . . . . . : 192.168.178.23\n"
       "   Subnet Mask . . . . . . . . . . . : 255.255.255.0\n"
       "   Default Gateway . . . . . . . . . : fe80::62b5:8dff:fe35:646d%5\n"
       "                                       192.168.178.1\n",
       {interface_record("Wireless LAN adapter Wi-Fi", "192.168.178.23",
                         "fe80::e436:d5b3:2c27:c44e%5", "255.255.255.0", "192.168.178.1")}},
      {"an IPv6 gateway alone is kept whole; '::' is no IPv6 address of the adapter",
       "PPP adapter VPN :\n"
       "   IPv6 Address. . . . . . . . . . . : ::\n"
       "   IPv4 Address. . . . . . . . . . . : 10.8.0.6\n"
       "   Subnet Mask . . . . . . . . . . . : 255.255.255.255\n"
       "   Default Gateway . . . . . . . . . : fe80::1%9\n",
       {interface_record("PPP adapter VPN", "10.8.0.6", "", "255.255.255.255", "fe80::1%9")}},
      {"a dotted quad without a subnet mask under it is no IPv4 address",
       "Ethernet adapter Ethernet:\n"
       "   Autoconfiguration IPv4 Address. . : 169.254.10.20\n"
       "   Default Gateway . . . . . . . . . : 10.0.0.1\n"
       "   DHCP Server . . . . . . . . . . . : 10.0.0.1\n",
       {placeholder_interface()}},
      {"of two addresses with their masks, the later one wins",
       "Ethernet adapter Two:\n"
       "   IPv4 Address. . . . . . . . . . . : 10.0.0.5\n"
       "   Subnet Mask . . . . . . . . . . . : 255.0.0.0\n"
       "   IPv4 Address. . . . . . . . . . . : 192.168.0.5\n"
       "   Subnet Mask . . . . . . . . . . . : 255.255.255.0\n"
       "   Default Gateway . . . . . . . . . : 0.0.0.0\n",
       {interface_record("Ethernet adapter Two", "192.168.0.5", "", "255.255.255.0", "0.0.0.0")}},
      {"a header with no lines of its own, and one with two colons",
       "Ethernet adapter Empty:\n"
       "\n"
       "Ethernet adapter Full::\n"
       "\n"
       "   IPv4 Address. . . . . . . . . . . : 10.1.1.1\n"
       "   Subnet Mask . . . . . . . . . . . : 255.255.0.0\n",
       {interface_record("Ethernet adapter Full", "10.1.1.1", "", "255.255.0.0", "N/A")}},
      {"a report pasted flush left has no headers by layout: its labelled lines would look "
       "like headers",
       "Ethernet adapter Ethernet:\n"
       "Connection-specific DNS Suffix  . :\n"
       "IPv4 Address. . . . . . . . . . . : 10.1.1.1\n"
       "Subnet Mask . . . . . . . . . . . : 255.255.0.0\n",
       {placeholder_interface()}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_report(c.report, no_tables()).interfaces, c.expected) << c.what;
  }
}

TEST(ReadBlockByLayout, EachIpv4LineTakenByLayoutIsTraced) {
  const LayoutParse parsed = read_report(
      "Ethernet adapter Two:\n"
      "   IPv4 Address. . . . . . . . . . . : 10.0.0.5(Preferred)\n"
      "   Subnet Mask . . . . . . . . . . . : 255.0.0.0\n"
      "   IPv4 Address. . . . . . . . . . . : 192.168.0.5\n"
      "   Subnet Mask . . . . . . . . . . . : 255.255.255.0\n"
      "   DHCP Server . . . . . . . . . . . : 192.168.0.1\n",
      no_tables());
  EXPECT_EQ(parsed.trace,
            (std::vector<std::string>{
                "IPv4 Address: IPv4 Address. . . . . . . . . . . : 10.0.0.5(Preferred)\n",
                "IPv4 Address: IPv4 Address. . . . . . . . . . . : 192.168.0.5\n"}));
}

// With the program's tables: the layout reads only what no label reads, and the table's reading
// stands where a label reads a field, even where the layout would have read the block otherwise.
TEST(ReadBlockByLayout, TablesReadingStandsWhereALabelReadsAField) {
  // "Dirección IPv6" is read by the Spanish table, its garbled link-local line is not: the
  // table's IPv6 value stands, although the layout would take the last one above the IPv4 line.
  const LayoutParse parsed = read_report(
      "Adaptador de Ethernet Ethernet:\n"
      "   Dirección IPv6 . . . . . . . . . . : 2001:db8::5\n"
      "   V?nculo: direcci?n IPv6 local. . . : fe80::94eb:793:6a4:f51e%4\n"
      "   Direcci?n IPv4. . . . . . . . . . . . . . : 10.1.1.33\n"
      "   M?scara de subred . . . . . . . . . . . . : 255.255.255.0\n"
      "   Puerta de enlace predeterminada . . . . . : 10.1.1.1\n",
      report_vocabulary());
  EXPECT_EQ(parsed.interfaces,
            (NetworkInterfaceList{interface_record("Adaptador de Ethernet Ethernet", "10.1.1.33",
                                                   "2001:db8::5", "255.255.255.0", "10.1.1.1")}));
  EXPECT_EQ(parsed.trace, (std::vector<std::string>{"IPv4 Address: Direcci?n IPv4. . . . . . . . "
                                                    ". . . . . . : 10.1.1.33\n"}));

  // A block whose IPv4 line a table reads without a value gives no record, whatever its layout.
  EXPECT_EQ(read_report("Carte Ethernet Ethernet :\n"
                        "   Adresse IPv4. . . . . . . . . . . . . .: (Dupliquer)\n"
                        "   Masque de sous-r\u201aseau. . . . . . . . . : 255.255.255.0\n",
                        report_vocabulary())
                .interfaces,
            NetworkInterfaceList{placeholder_interface()});
}

}  // namespace
}  // namespace orvexa::query
