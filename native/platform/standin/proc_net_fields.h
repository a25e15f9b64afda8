#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orvexa::platform {

// Pieces of the kernel's text tables under /proc/net: lines of blank-separated fields, numbers
// and addresses in hexadecimal.
std::vector<std::string_view> table_lines(std::string_view text);
std::vector<std::string_view> line_fields(std::string_view line);

std::optional<std::uint32_t> parse_hex_number(std::string_view field);
// /proc/net/route prints an IPv4 address as the hexadecimal value of its in-memory word.
std::optional<in_addr> parse_hex_ipv4(std::string_view field);
// The IPv6 tables print the 16 bytes in network order as 32 hexadecimal digits.
std::optional<in6_addr> parse_hex_ipv6(std::string_view field);

}  // namespace orvexa::platform
