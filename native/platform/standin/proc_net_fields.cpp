#include "platform/standin/proc_net_fields.h"

#include <charconv>

namespace orvexa::platform {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::vector<std::string_view> table_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string_view> line_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !is_blank(line[i])) ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

std::optional<std::uint32_t> parse_hex_number(std::string_view field) {
  std::uint32_t value = 0;
  const char* end = field.data() + field.size();
  const auto [stop, error] = std::from_chars(field.data(), end, value, 16);
  if (field.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<in_addr> parse_hex_ipv4(std::string_view field) {
  if (field.size() != 8) return std::nullopt;
  const std::optional<std::uint32_t> word = parse_hex_number(field);
  if (!word) return std::nullopt;
  in_addr address{};
  address.s_addr = *word;
  return address;
}

std::optional<in6_addr> parse_hex_ipv6(std::string_view field) {
  if (field.size() != 32) return std::nullopt;
  in6_addr address{};
  for (std::size_t i = 0; i < 16; ++i) {
    const std::optional<std::uint32_t> byte = parse_hex_number(field.substr(2 * i, 2));
    if (!byte) return std::nullopt;
    address.s6_addr[i] = static_cast<std::uint8_t>(*byte);
  }
  return address;
}

}  // namespace orvexa::platform
