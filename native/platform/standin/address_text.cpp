/*
 * Turns IPv4 and IPv6 addresses into text with inet_ntop, using buffers sized for the longest form
 * plus its terminating NUL.
 */
#include "platform/standin/address_text.h"

#include <arpa/inet.h>

namespace orvexa::platform {

std::string address_text(const in_addr& address) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &address, text, sizeof text);
  return text;
}

std::string address_text(const in6_addr& address) {
  char text[INET6_ADDRSTRLEN] = {};
  inet_ntop(AF_INET6, &address, text, sizeof text);
  return text;
}

}  // namespace orvexa::platform
