#include "notification_listener.h"

#include <errno.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <array>
#include <cstring>

namespace orvexa::network_soak {

namespace {

bool is_change(unsigned type) {
  return type == RTM_NEWLINK || type == RTM_DELLINK || type == RTM_NEWADDR || type == RTM_DELADDR ||
         type == RTM_NEWROUTE || type == RTM_DELROUTE;
}

}  // namespace

Result<NotificationListener, std::string> NotificationListener::open() {
  using Opened = Result<NotificationListener, std::string>;
  platform::UniqueFd fd(
      ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE));
  if (!fd.valid()) return Opened::failure(std::string("rtnetlink socket: ") + std::strerror(errno));
  // A queue deep enough for the largest burst between two drains (root may exceed rmem_max).
  const int queue = 8 << 20;
  ::setsockopt(fd.get(), SOL_SOCKET, SO_RCVBUFFORCE, &queue, sizeof queue);
  sockaddr_nl address{};
  address.nl_family = AF_NETLINK;
  address.nl_groups =
      RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return Opened::failure(std::string("rtnetlink bind: ") + std::strerror(errno));
  }
  return Opened::success(NotificationListener(std::move(fd)));
}

long NotificationListener::drain() {
  std::array<char, 65536> buffer;
  long count = 0;
  for (;;) {
    const ssize_t length = ::recv(fd_.get(), buffer.data(), buffer.size(), 0);
    if (length < 0) {
      if (errno == EINTR) continue;
      if (errno == ENOBUFS) {
        ++overflows_;
        continue;
      }
      return count;  // EAGAIN: nothing more for now
    }
    const auto size = static_cast<std::size_t>(length);
    for (std::size_t offset = 0; offset + sizeof(nlmsghdr) <= size;) {
      nlmsghdr header;
      std::memcpy(&header, buffer.data() + offset, sizeof header);
      if (header.nlmsg_len < sizeof header || offset + header.nlmsg_len > size) break;
      if (is_change(header.nlmsg_type)) ++count;
      offset += NLMSG_ALIGN(header.nlmsg_len);
    }
  }
}

}  // namespace orvexa::network_soak
