/*
 * Checks the mapping from hardware type and wireless flag to adapter kind with one table of cases,
 * run in a single loop whose failure message names the inputs.
 */
#include "platform/standin/adapter_kind.h"

#include <gtest/gtest.h>
#include <linux/if_arp.h>

namespace orvexa::platform {
namespace {

TEST(AdapterKind, FollowsTheLinkTypeAndTheWirelessMark) {
  struct Case {
    unsigned short hardware_type;
    bool wireless;
    AdapterKind expected;
  };
  // ARPHRD_ETHER appears twice with only the flag changed, which shows that the flag overrides the
  // type. The last three rows are types the switch does not list, so they reach its default.
  const Case cases[] = {
      {ARPHRD_ETHER, false, AdapterKind::ethernet},
      {ARPHRD_ETHER, true, AdapterKind::wireless_lan},
      {ARPHRD_IEEE80211_RADIOTAP, false, AdapterKind::wireless_lan},
      {ARPHRD_TUNNEL, false, AdapterKind::tunnel},
      {ARPHRD_TUNNEL6, false, AdapterKind::tunnel},
      {ARPHRD_SIT, false, AdapterKind::tunnel},
      {ARPHRD_IPGRE, false, AdapterKind::tunnel},
      {ARPHRD_IP6GRE, false, AdapterKind::tunnel},
      {ARPHRD_NONE, false, AdapterKind::tunnel},
      {ARPHRD_PPP, false, AdapterKind::ppp},
      {ARPHRD_CAN, false, AdapterKind::unknown},
      {ARPHRD_INFINIBAND, false, AdapterKind::unknown},
      {ARPHRD_VOID, false, AdapterKind::unknown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(adapter_kind(c.hardware_type, c.wireless), c.expected)
        << "type " << c.hardware_type << " wireless " << c.wireless;
  }
}

}  // namespace
}  // namespace orvexa::platform
