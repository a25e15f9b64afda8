#include "platform/network_change_socket_linux.h"

#include <errno.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <array>
#include <cstring>

namespace orvexa::platform {

namespace {

bool tells_a_change(unsigned type) {
  switch (type) {
    case RTM_NEWLINK:
    case RTM_DELLINK:
    case RTM_NEWADDR:
    case RTM_DELADDR:
    case RTM_NEWROUTE:
    case RTM_DELROUTE:
      return true;
    default:
      return false;
  }
}

}  // namespace

Result<NetworkChangeSocket, int> NetworkChangeSocket::open() {
  UniqueFd fd(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE));
  if (!fd.valid()) return Result<NetworkChangeSocket, int>::failure(errno);
  sockaddr_nl address{};
  address.nl_family = AF_NETLINK;
  address.nl_groups =
      RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return Result<NetworkChangeSocket, int>::failure(errno);
  }
  return Result<NetworkChangeSocket, int>::success(NetworkChangeSocket(std::move(fd)));
}

Result<bool, int> NetworkChangeSocket::drain() {
  std::array<char, 16384> buffer;
  bool changed = false;
  for (;;) {
    const ssize_t length = ::recv(fd_.get(), buffer.data(), buffer.size(), 0);
    if (length < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return Result<bool, int>::success(changed);
      if (errno == ENOBUFS) {
        changed = true;
        continue;
      }
      return Result<bool, int>::failure(errno);
    }
    if (length == 0) return Result<bool, int>::success(changed);
    const auto size = static_cast<std::size_t>(length);
    std::size_t offset = 0;
    while (offset + sizeof(nlmsghdr) <= size) {
      nlmsghdr header;
      std::memcpy(&header, buffer.data() + offset, sizeof header);
      if (header.nlmsg_len < sizeof header || offset + header.nlmsg_len > size) break;
      if (tells_a_change(header.nlmsg_type)) changed = true;
      offset += NLMSG_ALIGN(header.nlmsg_len);
    }
  }
}

}  // namespace orvexa::platform
