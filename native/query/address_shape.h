#pragma once

#include <string_view>

// What a report value looks like, for the reading by layout: a field whose label no language
// table knows is recognised by the shape of its value.
namespace orvexa::query {

// Four decimal numbers from 0 to 255 joined by dots, without leading zeros, as Windows writes
// an IPv4 address ("192.168.1.23").
bool is_dotted_quad(std::string_view text);

// A dotted quad whose bits are a run of ones followed by zeros, at least one of them a one
// ("255.255.240.0", "255.255.255.255").
bool is_subnet_mask(std::string_view text);

// An IPv6 address as Windows writes one: hexadecimal groups joined by colons, "::" at most once,
// optionally an embedded dotted quad at the end and a zone suffix ("fe80::1%12").
bool is_ipv6_address(std::string_view text);

}  // namespace orvexa::query
