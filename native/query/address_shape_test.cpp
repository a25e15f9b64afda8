#include "query/address_shape.h"

#include <gtest/gtest.h>

#include <string_view>

namespace orvexa::query {
namespace {

TEST(AddressShape, DottedQuadsMasksAndIpv6AddressesAsWindowsWritesThem) {
  struct Case {
    std::string_view text;
    bool quad;
    bool mask;
    bool ipv6;
  };
  const Case cases[] = {
      {"192.168.1.23", true, false, false},
      {"0.0.0.0", true, false, false},  // a gateway of a VPN adapter; no mask without a one
      {"255.255.255.0", true, true, false},
      {"255.255.240.0", true, true, false},
      {"255.255.255.255", true, true, false},
      {"128.0.0.0", true, true, false},
      {"255.0.255.0", true, false, false},
      {"256.1.1.1", false, false, false},
      {"01.2.3.4", false, false, false},
      {"1.2.3", false, false, false},
      {"1.2.3.4.", false, false, false},
      {"1.2.3.4.5", false, false, false},
      {"1..3.4", false, false, false},
      {"1234.1.1.1", false, false, false},
      {"05-01-2024", false, false, false},
      {"00-01-00-01-2C-30-9C-FE", false, false, false},  // a DHCPv6 client DUID
      {"F4-B5-20-38-69-28", false, false, false},        // a physical address
      {"fe80::8d4c:2f1a:93b7:5e10%12", false, false, true},
      {"2001:db8:5::24", false, false, true},
      {"fec0:0:0:ffff::1%1", false, false, true},
      {"::", false, false, true},
      {"::1", false, false, true},
      {"::ffff:192.168.1.1", false, false, true},
      {"1:2:3:4:5:6:7:8", false, false, true},
      {"1:2:3:4:5:6:1.2.3.4", false, false, true},
      {"1:2:3:4:5:6:7", false, false, false},
      {"1:2:3:4:5:6:7:8:9", false, false, false},
      {"1::2::3", false, false, false},
      {"1:2:3:4:5:6:7::8", false, false, false},
      {"12345::1", false, false, false},
      {"fe80::1%", false, false, false},
      {"fe80::1%eth0", false, false, false},
      {"fe80:", false, false, false},
      {"10:00:00", false, false, false},  // a time of day: three groups, no "::"
      {"", false, false, false},
      {"Yes", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_dotted_quad(c.text), c.quad) << c.text;
    EXPECT_EQ(is_subnet_mask(c.text), c.mask) << c.text;
    EXPECT_EQ(is_ipv6_address(c.text), c.ipv6) << c.text;
  }
}

}  // namespace
}  // namespace orvexa::query
