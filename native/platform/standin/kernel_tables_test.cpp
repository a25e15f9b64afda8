/*
 * Feeds sample kernel tables, written as string constants, to the parsers for routes, temporary
 * addresses and single hex fields. Good rows are mixed with rows that each break one rule, and the
 * expected lists hold only the survivors in table order. A parser that accepts a bad row or loses
 * a good one therefore fails on the whole-list comparison. No file under /proc is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/standin/address_text.h"
#include "platform/standin/default_routes.h"
#include "platform/standin/proc_net_fields.h"
#include "platform/standin/temporary_ipv6_addresses.h"

namespace orvexa::platform {
namespace {

// Lines as the kernel writes them on a little-endian machine; the header and trailing blanks
// are part of the real file.
constexpr const char* kRouteTable =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT   \n"
    "eth0\t00000000\t010200C0\t0003\t0\t0\t100\t00000000\t0\t0\t0          \n"
    "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0            \n"
    "wg0\t00000000\t00000000\t0001\t0\t0\t50\t00000000\t0\t0\t0            \n"
    "*\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0               \n"
    "eth1\t00000000\t016433C6\t0002\t0\t0\t0\t00000000\t0\t0\t0           \n"
    "eth2\t00000000\t0164ZZC6\t0003\t0\t0\t0\t00000000\t0\t0\t0           \n"
    "eth2\t00000000\n"
    "eth3\t00000000\t016433C6\t0003\t0\t0\t0\t00000080\t0\t0\t0           \n"
    "eth0\t00000000\t020200C0\t0003\t0\t0\t200\t00000000\t0\t0\t0";

TEST(KernelRouteTables, Ipv4DefaultRoutesSkipOtherRoutesRejectsDownAndBrokenLines) {
  const std::vector<Ipv4DefaultRoute> expected = {
      {"eth0", "192.0.2.1"}, {"wg0", "0.0.0.0"}, {"eth0", "192.0.2.2"}};
  EXPECT_EQ(ipv4_default_routes(kRouteTable), expected);
}

// IPv6 addresses stand in printed byte order, unlike the IPv4 ones. The last two rows are
// malformed: one has a next hop that is a digit short, the other has no device.
constexpr const char* kIpv6RouteTable =
    "20010db8000100000000000000000000 40 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000001 00000000 00000001     eth0\n"
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fe800000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n"
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "20010db8000100000000000000000001 00000400 00000002 00000000 00450003     eth1\n"
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n"
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fe800000000000000000000000000009 00000400 00000002 00000000 00000002     eth2\n"
    "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000002 00000000 00000001     eth0\n"
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fe80000000000000000000000000001 00000400 00000002 00000000 00000003     eth3\n"
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fe800000000000000000000000000001 00000400 00000002 00000000 00000003\n";

TEST(KernelRouteTables, Ipv6DefaultRoutesMarkLinkLocalNextHops) {
  // Flags 00450003 carry extra high bits but are up and not rejecting, so eth1 stays. The row for
  // lo has 00200200, which lacks the up bit and has the reject bit.
  const std::vector<Ipv6DefaultRoute> expected = {{"eth0", {"fe80::1", true}},
                                                  {"eth1", {"2001:db8:1::1", false}}};
  EXPECT_EQ(ipv6_default_routes(kIpv6RouteTable), expected);
}

// A route file that cannot be read arrives as empty text, which must mean no routes rather than an
// error.
TEST(KernelRouteTables, MissingTablesGiveNoRoutes) {
  EXPECT_TRUE(ipv4_default_routes("").empty());
  EXPECT_TRUE(ipv6_default_routes("").empty());
}

TEST(KernelAddressTable, TemporaryAddressesAreThoseWithTheTemporaryFlag) {
  // The fifth field holds the flags. Bit 01 marks a temporary address, so 01 and 81 count, while
  // 80 does not and the unreadable xx drops its row.
  constexpr const char* kIfInet6 =
      "20010db8000100000000000000000010 04 40 00 80     eth0\n"
      "20010db800010000a85e6023b57ded95 04 40 00 01     eth0\n"
      "20010db800010000a85e6023b57ded96 05 40 00 81    wlan0\n"
      "fe800000000000000000000000000001 04 40 20 80     eth0\n"
      "00000000000000000000000000000001 01 80 10 80       lo\n"
      "20010db800010000a85e6023b57ded97 05 40 00 xx    wlan0\n";
  // A single zero group is printed as 0 rather than shortened to "::".
  const std::vector<DeviceAddress> expected = {{"eth0", "2001:db8:1:0:a85e:6023:b57d:ed95"},
                                               {"wlan0", "2001:db8:1:0:a85e:6023:b57d:ed96"}};
  EXPECT_EQ(temporary_ipv6_addresses(kIfInet6), expected);
}

TEST(KernelTableFields, HexFieldsMustBeWholeAndOfTheRightLength) {
  EXPECT_EQ(parse_hex_number("00450003"), 0x00450003u);
  EXPECT_EQ(parse_hex_number("ffffffff"), 0xffffffffu);
  // Covers empty text, trailing letters, signs, a leading blank, and nine digits, which no longer
  // fit in 32 bits.
  for (const char* bad : {"", "1g", "-1", "+1", "100000000", " 1"}) {
    EXPECT_FALSE(parse_hex_number(bad).has_value()) << bad;
  }
  // Seven digits instead of eight; the IPv6 fields below are one digit short and one digit long.
  EXPECT_FALSE(parse_hex_ipv4("10200C0").has_value());
  EXPECT_FALSE(parse_hex_ipv6("fe80000000000000000000000000001").has_value());
  EXPECT_FALSE(parse_hex_ipv6("fe8000000000000000000000000000001").has_value());
  const auto address = parse_hex_ipv6("20010db8000000000000000000abcdef");
  ASSERT_TRUE(address.has_value());
  // The printed form drops leading zeros, so the group 00ab becomes "ab".
  EXPECT_EQ(address_text(*address), "2001:db8::ab:cdef");
}

}  // namespace
}  // namespace orvexa::platform
