#include "address_churn.h"

#include <arpa/inet.h>
#include <errno.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>

#include <array>
#include <cstring>

namespace orvexa::network_soak {

namespace {

// One address request: the header, the address message and its IFA_LOCAL and IFA_ADDRESS.
struct AddressRequest {
  nlmsghdr header;
  ifaddrmsg message;
  std::array<char, 2 * RTA_SPACE(4)> attributes;
};

void put_address(char* at, unsigned short type, std::uint32_t network_order) {
  rtattr attribute{};
  attribute.rta_len = RTA_LENGTH(4);
  attribute.rta_type = type;
  std::memcpy(at, &attribute, sizeof attribute);
  std::memcpy(at + RTA_LENGTH(0), &network_order, 4);
}

}  // namespace

Result<AddressChurn, std::string> AddressChurn::open(const std::string& interface) {
  using Opened = Result<AddressChurn, std::string>;
  const unsigned index = if_nametoindex(interface.c_str());
  if (index == 0) return Opened::failure("no interface named " + interface);
  platform::UniqueFd fd(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
  if (!fd.valid()) return Opened::failure(std::string("rtnetlink socket: ") + std::strerror(errno));
  sockaddr_nl local{};
  local.nl_family = AF_NETLINK;
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    return Opened::failure(std::string("rtnetlink bind: ") + std::strerror(errno));
  }
  return Opened::success(AddressChurn(std::move(fd), static_cast<int>(index)));
}

Result<bool, std::string> AddressChurn::add(std::uint32_t address) {
  return request(RTM_NEWADDR, NLM_F_CREATE | NLM_F_EXCL, address);
}

Result<bool, std::string> AddressChurn::remove(std::uint32_t address) {
  return request(RTM_DELADDR, 0, address);
}

Result<bool, std::string> AddressChurn::request(int type, int flags, std::uint32_t address) {
  using Answer = Result<bool, std::string>;
  AddressRequest request{};
  request.header.nlmsg_len = NLMSG_LENGTH(sizeof(ifaddrmsg) + 2 * RTA_SPACE(4));
  request.header.nlmsg_type = static_cast<unsigned short>(type);
  request.header.nlmsg_flags = static_cast<unsigned short>(NLM_F_REQUEST | NLM_F_ACK | flags);
  request.header.nlmsg_seq = ++sequence_;
  request.message.ifa_family = AF_INET;
  request.message.ifa_prefixlen = 32;
  request.message.ifa_index = static_cast<unsigned>(interface_);
  const std::uint32_t network_order = htonl(address);
  put_address(request.attributes.data(), IFA_LOCAL, network_order);
  put_address(request.attributes.data() + RTA_SPACE(4), IFA_ADDRESS, network_order);
  if (::send(fd_.get(), &request, request.header.nlmsg_len, 0) < 0) {
    return Answer::failure(std::string("rtnetlink send: ") + std::strerror(errno));
  }
  // The acknowledgement: an error message whose code is 0 on success.
  std::array<char, 1024> answer;
  for (;;) {
    const ssize_t length = ::recv(fd_.get(), answer.data(), answer.size(), 0);
    if (length < 0 && errno == EINTR) continue;
    if (length < static_cast<ssize_t>(NLMSG_LENGTH(sizeof(nlmsgerr)))) {
      return Answer::failure("rtnetlink gave no acknowledgement");
    }
    nlmsghdr header;
    std::memcpy(&header, answer.data(), sizeof header);
    if (header.nlmsg_seq != sequence_ || header.nlmsg_type != NLMSG_ERROR) continue;
    nlmsgerr error;
    std::memcpy(&error, answer.data() + NLMSG_HDRLEN, sizeof error);
    if (error.error == 0) return Answer::success(true);
    return Answer::failure(std::string(type == RTM_NEWADDR ? "adding " : "removing ") +
                           dotted(address) + ": " + std::strerror(-error.error));
  }
}

std::string dotted(std::uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 255) + "." +
         std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255);
}

}  // namespace orvexa::network_soak
