#include "query/address_shape.h"

#include <cstdint>
#include <optional>

namespace orvexa::query {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_hex_digit(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The 32 bits of a dotted quad, or nothing when the text is not one.
std::optional<std::uint32_t> dotted_quad_bits(std::string_view text) {
  std::uint32_t bits = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (text.empty() || text.front() != '.') return std::nullopt;
      text.remove_prefix(1);
    }
    std::size_t digits = 0;
    unsigned value = 0;
    while (digits < text.size() && is_digit(text[digits]) && digits < 3) {
      value = value * 10 + static_cast<unsigned>(text[digits] - '0');
      ++digits;
    }
    if (digits == 0 || value > 255 || (digits > 1 && text.front() == '0')) return std::nullopt;
    text.remove_prefix(digits);
    bits = bits << 8 | value;
  }
  if (!text.empty()) return std::nullopt;
  return bits;
}

}  // namespace

bool is_dotted_quad(std::string_view text) { return dotted_quad_bits(text).has_value(); }

bool is_subnet_mask(std::string_view text) {
  const std::optional<std::uint32_t> bits = dotted_quad_bits(text);
  if (!bits || (*bits & 0x80000000u) == 0) return false;
  // Ones then zeros: the inverted mask plus one is a power of two (or wraps to zero).
  const std::uint32_t host = ~*bits;
  return (host & (host + 1)) == 0;
}

bool is_ipv6_address(std::string_view text) {
  if (const std::size_t zone = text.find('%'); zone != std::string_view::npos) {
    const std::string_view digits = text.substr(zone + 1);
    if (digits.empty()) return false;
    for (char c : digits) {
      if (!is_digit(c)) return false;
    }
    text = text.substr(0, zone);
  }
  // An embedded IPv4 address counts as two groups.
  int groups = 0;
  if (const std::size_t last_colon = text.rfind(':');
      last_colon != std::string_view::npos &&
      text.find('.', last_colon) != std::string_view::npos) {
    if (!is_dotted_quad(text.substr(last_colon + 1))) return false;
    groups = 2;
    text = text.substr(0, last_colon + 1);
    // "::1.2.3.4" keeps its "::"; "64:ff9b::1.2.3.4" too; "a:b:c:d:e:f:1.2.3.4" ends in ":".
    if (!text.ends_with("::")) text.remove_suffix(1);
  }
  const std::size_t gap = text.find("::");
  if (gap != std::string_view::npos && text.find("::", gap + 1) != std::string_view::npos) {
    return false;
  }
  // Counts the groups before and after "::" (or all of them), each 1 to 4 hex digits.
  const auto count_groups = [](std::string_view part, int& count) {
    if (part.empty()) return true;
    std::size_t at = 0;
    while (true) {
      std::size_t digits = 0;
      while (at + digits < part.size() && is_hex_digit(part[at + digits])) ++digits;
      if (digits == 0 || digits > 4) return false;
      ++count;
      at += digits;
      if (at == part.size()) return true;
      if (part[at] != ':') return false;
      ++at;
      if (at == part.size()) return false;
    }
  };
  if (gap == std::string_view::npos) {
    if (text.empty() && groups == 0) return false;
    return count_groups(text, groups) && groups == 8;
  }
  if (!count_groups(text.substr(0, gap), groups) || !count_groups(text.substr(gap + 2), groups)) {
    return false;
  }
  return groups <= 7;
}

}  // namespace orvexa::query
