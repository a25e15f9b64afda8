#pragma once

#include <netinet/in.h>

#include <string>

namespace orvexa::platform {

// Addresses in their usual printed form: dotted quad, and compressed IPv6 without a zone.
std::string address_text(const in_addr& address);
std::string address_text(const in6_addr& address);

}  // namespace orvexa::platform
