#include "platform/standin/adapter_kind.h"

#include <linux/if_arp.h>

namespace orvexa::platform {

AdapterKind adapter_kind(unsigned short hardware_type, bool wireless) {
  if (wireless) return AdapterKind::wireless_lan;
  switch (hardware_type) {
    case ARPHRD_ETHER:
    case ARPHRD_EETHER:
    case ARPHRD_IEEE802:
      return AdapterKind::ethernet;
    case ARPHRD_IEEE80211:
    case ARPHRD_IEEE80211_PRISM:
    case ARPHRD_IEEE80211_RADIOTAP:
      return AdapterKind::wireless_lan;
    // Links that carry IP inside IP, and tun devices, which have no link-layer header.
    case ARPHRD_TUNNEL:
    case ARPHRD_TUNNEL6:
    case ARPHRD_SIT:
    case ARPHRD_IPGRE:
    case ARPHRD_IP6GRE:
    case ARPHRD_NONE:
      return AdapterKind::tunnel;
    case ARPHRD_PPP:
      return AdapterKind::ppp;
    default:
      return AdapterKind::unknown;
  }
}

}  // namespace orvexa::platform
