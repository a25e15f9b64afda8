/*
 * Checks the report text as a whole rather than line by line, so a changed blank, line end or
 * order fails a test. A table of cases pairs hand-made interface records with the expected text
 * and feeds one parameterised test. A separate test compares the output with a stored Windows
 * report. Nothing here asks the machine for its interfaces, so the results do not depend on where
 * the tests run.
 */
#include "platform/standin/ipconfig_report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace orvexa::platform {
namespace {

// Expected texts are written with "\n" for readability; the report ends its lines with CRLF.
std::string crlf(std::string_view text) {
  // Puts a carriage return before each newline: "a\nb" becomes "a\r\nb". Text that already holds
  // CRLF would get a second carriage return, so expected texts must use plain newlines.
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Relies on the record's default of connected = false. Callers that need a live link switch the
// flag on afterwards.
InterfaceRecord disconnected(unsigned index, std::string name, AdapterKind kind) {
  InterfaceRecord record;
  record.index = index;
  record.name = std::move(name);
  record.kind = kind;
  return record;
}

// Builds on the disconnected record and changes only the flag; addresses and gateways start empty
// and are filled in by each case.
InterfaceRecord connected_ethernet(unsigned index, std::string name) {
  InterfaceRecord record = disconnected(index, std::move(name), AdapterKind::ethernet);
  record.connected = true;
  return record;
}

struct ReportCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores, as GoogleTest demands.
  const char* name;
  std::vector<InterfaceRecord> interfaces;
  // Written with plain newlines and converted by crlf() at the comparison.
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name for a parameter;
// otherwise it would dump the bytes of the struct.
void PrintTo(const ReportCase& report_case, std::ostream* out) { *out << report_case.name; }

// The raw strings open with a line break on purpose, since the report itself starts with an empty
// line. Blanks after the colon of an empty value belong to the text, so an editor that strips
// trailing spaces breaks these cases. Records are copied into the table, so changing a local
// record later does not alter a case already added.
std::vector<ReportCase> report_cases() {
  std::vector<ReportCase> cases;

  InterfaceRecord no_gateway = connected_ethernet(3, "eth0");
  no_gateway.ipv6 = {{"fe80::1", Ipv6Role::link_local}};
  no_gateway.ipv4 = {{"192.0.2.10", "255.255.255.0"}};
  cases.push_back({"NoGatewayLeavesTheValueEmpty", {no_gateway}, R"(
Windows IP Configuration


Ethernet adapter eth0:

   Connection-specific DNS Suffix  . : 
   Link-local IPv6 Address . . . . . : fe80::1%3
   IPv4 Address. . . . . . . . . . . : 192.0.2.10
   Subnet Mask . . . . . . . . . . . : 255.255.255.0
   Default Gateway . . . . . . . . . : 
)"});

  // The global address is added after the link-local one but expected before it, so this case
  // covers the address order as well. The IPv4 gateway is likewise set first and expected second.
  InterfaceRecord both = no_gateway;
  both.ipv6.push_back({"2001:db8::10", Ipv6Role::global});
  both.ipv4_gateways = {"192.0.2.1"};
  both.ipv6_gateways = {{"fe80::a", true}};
  cases.push_back({"BothGatewaysIpv6FirstThenIpv4AlignedUnderTheValue", {both}, R"(
Windows IP Configuration


Ethernet adapter eth0:

   Connection-specific DNS Suffix  . : 
   IPv6 Address. . . . . . . . . . . : 2001:db8::10
   Link-local IPv6 Address . . . . . : fe80::1%3
   IPv4 Address. . . . . . . . . . . : 192.0.2.10
   Subnet Mask . . . . . . . . . . . : 255.255.255.0
   Default Gateway . . . . . . . . . : fe80::a%3
                                       192.0.2.1
)"});

  // Starts again from the record without gateways, so the IPv4 gateway is the first entry and
  // takes the line of the label.
  InterfaceRecord only_ipv4_gateway = no_gateway;
  only_ipv4_gateway.ipv4_gateways = {"192.0.2.1"};
  cases.push_back({"OnlyIpv4GatewaySitsOnTheLabelLine", {only_ipv4_gateway}, R"(
Windows IP Configuration


Ethernet adapter eth0:

   Connection-specific DNS Suffix  . : 
   Link-local IPv6 Address . . . . . : fe80::1%3
   IPv4 Address. . . . . . . . . . . : 192.0.2.10
   Subnet Mask . . . . . . . . . . . : 255.255.255.0
   Default Gateway . . . . . . . . . : 192.0.2.1
)"});

  // The gateway is not marked link-local, so no "%5" may follow it. With no IPv4 assignment, the
  // address and mask lines are left out altogether.
  InterfaceRecord global_ipv6_gateway = connected_ethernet(5, "tun6");
  global_ipv6_gateway.kind = AdapterKind::tunnel;
  global_ipv6_gateway.ipv6 = {{"2001:db8:6::2", Ipv6Role::global}};
  global_ipv6_gateway.ipv6_gateways = {{"2001:db8:6::1", false}};
  cases.push_back({"GlobalIpv6GatewayHasNoZone", {global_ipv6_gateway}, R"(
Windows IP Configuration


Tunnel adapter tun6:

   Connection-specific DNS Suffix  . : 
   IPv6 Address. . . . . . . . . . . : 2001:db8:6::2
   Default Gateway . . . . . . . . . : 2001:db8:6::1
)"});

  // Addresses and gateways of a link without carrier are not shown.
  InterfaceRecord unplugged = both;
  // The record keeps the addresses and gateways of the earlier case, which shows that the
  // formatter suppresses them rather than having none to print.
  unplugged.connected = false;
  cases.push_back({"DisconnectedShowsMediaStateOnly", {unplugged}, R"(
Windows IP Configuration


Ethernet adapter eth0:

   Media State . . . . . . . . . . . : Media disconnected
   Connection-specific DNS Suffix  . : 
)"});

  // Two addresses on one link: every mask must follow its own address, not be collected after
  // both.
  InterfaceRecord several_ipv4 = connected_ethernet(2, "br0");
  several_ipv4.ipv4 = {{"192.0.2.10", "255.255.255.0"}, {"198.51.100.7", "255.255.255.128"}};
  several_ipv4.ipv4_gateways = {"192.0.2.1"};
  cases.push_back({"SeveralIpv4AddressesEachWithItsMask", {several_ipv4}, R"(
Windows IP Configuration


Ethernet adapter br0:

   Connection-specific DNS Suffix  . : 
   IPv4 Address. . . . . . . . . . . : 192.0.2.10
   Subnet Mask . . . . . . . . . . . : 255.255.255.0
   IPv4 Address. . . . . . . . . . . : 198.51.100.7
   Subnet Mask . . . . . . . . . . . : 255.255.255.128
   Default Gateway . . . . . . . . . : 192.0.2.1
)"});

  // Given in any order, addresses are listed global, temporary, link-local.
  InterfaceRecord mixed_ipv6 = connected_ethernet(9, "wlan0");
  mixed_ipv6.kind = AdapterKind::wireless_lan;
  // Two global addresses surround nothing but their own order: the one ending in e02 is listed
  // first here and must stay first in the output.
  mixed_ipv6.ipv6 = {{"fe80::5c6a:9136:52f:8512", Ipv6Role::link_local},
                     {"2603:6010:8200:b6:5c33:8461:12e7:da98", Ipv6Role::temporary},
                     {"2603:6010:8200:b6::e02", Ipv6Role::global},
                     {"2603:6010:8200:b6:5c6a:9136:52f:8512", Ipv6Role::global}};
  mixed_ipv6.ipv4 = {{"192.168.1.12", "255.255.255.0"}};
  mixed_ipv6.ipv6_gateways = {{"fe80::86a0:6eff:febf:8fda", true}};
  mixed_ipv6.ipv4_gateways = {"192.168.1.1"};
  cases.push_back({"Ipv6AddressesInWindowsOrder", {mixed_ipv6}, R"(
Windows IP Configuration


Wireless LAN adapter wlan0:

   Connection-specific DNS Suffix  . : 
   IPv6 Address. . . . . . . . . . . : 2603:6010:8200:b6::e02
   IPv6 Address. . . . . . . . . . . : 2603:6010:8200:b6:5c6a:9136:52f:8512
   Temporary IPv6 Address. . . . . . : 2603:6010:8200:b6:5c33:8461:12e7:da98
   Link-local IPv6 Address . . . . . : fe80::5c6a:9136:52f:8512%9
   IPv4 Address. . . . . . . . . . . : 192.168.1.12
   Subnet Mask . . . . . . . . . . . : 255.255.255.0
   Default Gateway . . . . . . . . . : fe80::86a0:6eff:febf:8fda%9
                                       192.168.1.1
)"});

  // Several gateways of one family each get a line; on-link IPv4 defaults show as 0.0.0.0.
  InterfaceRecord many_gateways = connected_ethernet(4, "eth1");
  many_gateways.ipv4 = {{"10.5.0.2", "255.255.0.0"}};
  // The link-local gateway gets the zone %4 and the global one gets none, although both stand in
  // the same list.
  many_gateways.ipv6_gateways = {{"fe80::1", true}, {"2001:db8::1", false}};
  many_gateways.ipv4_gateways = {"0.0.0.0", "10.5.0.1"};
  cases.push_back({"EveryFurtherGatewayOnALineOfItsOwn", {many_gateways}, R"(
Windows IP Configuration


Ethernet adapter eth1:

   Connection-specific DNS Suffix  . : 
   IPv4 Address. . . . . . . . . . . : 10.5.0.2
   Subnet Mask . . . . . . . . . . . : 255.255.0.0
   Default Gateway . . . . . . . . . : fe80::1%4
                                       2001:db8::1
                                       0.0.0.0
                                       10.5.0.1
)"});

  // Indexes are given as 7, 2, 6, 3, 4 and must come out as 2, 3, 4, 6, 7, so the case fails if
  // the report follows the input order.
  const std::vector<InterfaceRecord> every_kind = {
      disconnected(7, "ppp0", AdapterKind::ppp),
      disconnected(2, "enp3s0", AdapterKind::ethernet),
      disconnected(6, "can0", AdapterKind::unknown),
      disconnected(3, "wlp2s0", AdapterKind::wireless_lan),
      disconnected(4, "sit1", AdapterKind::tunnel),
  };
  cases.push_back({"EachAdapterKindInIndexOrder", every_kind, R"(
Windows IP Configuration


Ethernet adapter enp3s0:

   Media State . . . . . . . . . . . : Media disconnected
   Connection-specific DNS Suffix  . : 

Wireless LAN adapter wlp2s0:

   Media State . . . . . . . . . . . : Media disconnected
   Connection-specific DNS Suffix  . : 

Tunnel adapter sit1:

   Media State . . . . . . . . . . . : Media disconnected
   Connection-specific DNS Suffix  . : 

Unknown adapter can0:

   Media State . . . . . . . . . . . : Media disconnected
   Connection-specific DNS Suffix  . : 

PPP adapter ppp0:

   Media State . . . . . . . . . . . : Media disconnected
   Connection-specific DNS Suffix  . : 
)"});

  // The title is still followed by its blank line, even when no adapter comes after it.
  cases.push_back({"NoInterfacesGivesTheTitleAlone", {}, R"(
Windows IP Configuration

)"});
  return cases;
}

class IpconfigReportTest : public testing::TestWithParam<ReportCase> {};

TEST_P(IpconfigReportTest, MatchesWholeText) {
  // Compares the complete strings, so missing and surplus output both fail.
  EXPECT_EQ(format_ipconfig_report(GetParam().interfaces), crlf(GetParam().expected));
}

// Calls report_cases() to produce the parameters and names each test after its case instead of its
// position in the table.
INSTANTIATE_TEST_SUITE_P(RecordSets, IpconfigReportTest, testing::ValuesIn(report_cases()),
                         [](const testing::TestParamInfo<ReportCase>& param_info) {
                           // Without this function the tests would be numbered, and their names
                           // would shift whenever a case is inserted.
                           return std::string(param_info.param.name);
                         });

// A real Windows report, byte for byte, rebuilt from the records its machine would have.
TEST(IpconfigReportLayout, ReproducesARealWindowsReport) {
  // The directory macro must expand to a string literal, as it is joined with the file name at
  // compile time. Binary mode keeps the carriage returns that the comparison needs.
  std::ifstream file(ORVEXA_FIXTURES_DIR "/standin-windows-en-11.txt", std::ios::binary);
  // Ends the test here if the file is absent, instead of comparing the report with an empty
  // string.
  ASSERT_TRUE(file) << "missing fixture standin-windows-en-11.txt";
  const std::string windows((std::istreambuf_iterator<char>(file)), {});

  InterfaceRecord wifi = disconnected(23, "Wi-Fi", AdapterKind::wireless_lan);
  wifi.connected = true;
  wifi.ipv6 = {{"fe80::15:456b:fa99:fefc", Ipv6Role::link_local}};
  wifi.ipv4 = {{"172.21.43.51", "255.255.255.0"}};
  wifi.ipv4_gateways = {"172.21.43.1"};
  // The records are already in index order, 4 to 25, so this test is about the layout, not the
  // sorting. The connected one has index 23, which must appear as the zone "%23" of its link-local
  // address.
  const std::vector<InterfaceRecord> machine = {
      disconnected(4, "Ethernet", AdapterKind::ethernet),
      disconnected(11, "Local Area Connection* 1", AdapterKind::wireless_lan),
      disconnected(17, "Local Area Connection* 10", AdapterKind::wireless_lan),
      wifi,
      disconnected(25, "Bluetooth Network Connection", AdapterKind::ethernet),
  };

  EXPECT_EQ(format_ipconfig_report(machine), windows);
}

}  // namespace
}  // namespace orvexa::platform
