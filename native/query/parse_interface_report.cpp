#include "query/parse_interface_report.h"

#include <array>
#include <vector>

#include "platform/standard_output.h"
#include "query/report_text.h"

namespace orvexa::query {

namespace {

constexpr std::array<std::string_view, 5> kHeaderMarkers = {"适配器", "adapter", "VMware", "以太网",
                                                            "Ethernet"};
// The longer IPv6 labels ("本地链接 IPv6 地址", "Link-local IPv6 Address", temporary addresses)
// contain these, so one test per language finds them all.
constexpr std::array<std::string_view, 2> kIpv4Labels = {"IPv4 地址", "IPv4 Address"};
constexpr std::array<std::string_view, 2> kMaskLabels = {"子网掩码", "Subnet Mask"};
constexpr std::array<std::string_view, 2> kIpv6Labels = {"IPv6 地址", "IPv6 Address"};
constexpr std::array<std::string_view, 2> kGatewayLabels = {"默认网关", "Default Gateway"};

constexpr std::string_view kTracePrefix = "IPv4 Address: ";

template <std::size_t N>
bool contains_any(std::string_view line, const std::array<std::string_view, N>& texts) {
  for (std::string_view text : texts) {
    if (line.find(text) != std::string_view::npos) return true;
  }
  return false;
}

bool is_header(std::string_view line) { return contains_any(line, kHeaderMarkers); }

bool carries_label(std::string_view line) {
  return contains_any(line, kIpv4Labels) || contains_any(line, kMaskLabels) ||
         contains_any(line, kIpv6Labels) || contains_any(line, kGatewayLabels);
}

// A line under a gateway line that is one bare word is a further gateway of the same entry:
// Windows prints one default gateway per line, the label on the first only.
bool is_gateway_continuation(std::string_view line) {
  return !line.empty() && !contains_white_space(line) && !is_header(line) && !carries_label(line);
}

struct BlockState {
  std::string name;
  std::string ip;
  std::string subnet_mask;
  std::string ipv6;
  std::string gateway;
};

void assign_if(std::string& target, std::optional<std::string> value) {
  if (value) target = std::move(*value);
}

// Reads the gateway entry that starts at lines[at] and returns the index of its last line.
// The entry's working value is its first IPv4 (colon-free) value, else its first value.
std::size_t read_gateway_entry(const std::vector<std::string_view>& lines, std::size_t at,
                               std::string_view label_line, std::string& gateway) {
  std::vector<std::string> values;
  if (std::optional<std::string> first = extract_gateway(label_line)) values.push_back(*first);
  while (at + 1 < lines.size()) {
    const std::string_view next = trim_white_space(lines[at + 1]);
    if (!is_gateway_continuation(next)) break;
    values.emplace_back(cut_at_parenthesis(next));
    ++at;
  }
  if (values.empty()) return at;
  gateway = values.front();
  for (const std::string& value : values) {
    if (value.find(':') == std::string::npos) {
      gateway = value;
      break;
    }
  }
  return at;
}

NetworkInterfaceInfo emit_record(BlockState& block) {
  NetworkInterfaceInfo info;
  info.name = block.name;
  info.friendly_name = std::move(block.name);
  info.ip = std::move(block.ip);
  info.ipv6 = std::move(block.ipv6);
  info.subnet_mask = std::move(block.subnet_mask);
  info.gateway = block.gateway.empty() ? "N/A" : std::move(block.gateway);
  info.is_ipv4 = true;
  return info;
}

std::string_view without_trailing_colons(std::string_view line) {
  while (line.ends_with(':')) line.remove_suffix(1);
  return line;
}

}  // namespace

NetworkInterfaceInfo placeholder_interface() {
  return NetworkInterfaceInfo{.name = "Error",
                              .friendly_name = "Error",
                              .ip = "未能获取网络接口信息",
                              .ipv6 = std::nullopt,
                              .subnet_mask = "N/A",
                              .gateway = "N/A",
                              .is_ipv4 = true};
}

NetworkInterfaceList parse_interface_report(std::string_view text, const TraceSink& trace) {
  const std::vector<std::string_view> lines = split_report_lines(text);
  NetworkInterfaceList interfaces;
  std::string trace_line;

  std::size_t i = 0;
  while (i < lines.size()) {
    const std::string_view header = trim_white_space(lines[i]);
    if (!is_header(header)) {
      ++i;
      continue;
    }
    BlockState block;
    block.name = without_trailing_colons(header);

    std::size_t j = i + 1;
    for (; j < lines.size(); ++j) {
      const std::string_view line = trim_white_space(lines[j]);
      if (is_header(line)) break;
      if (contains_any(line, kIpv4Labels)) {
        trace_line.assign(kTracePrefix).append(line).push_back('\n');
        trace(trace_line);
        assign_if(block.ip, extract_ipv4(line));
      }
      if (contains_any(line, kMaskLabels)) assign_if(block.subnet_mask, extract_subnet_mask(line));
      if (contains_any(line, kIpv6Labels)) assign_if(block.ipv6, extract_ipv6(line));
      if (contains_any(line, kGatewayLabels)) j = read_gateway_entry(lines, j, line, block.gateway);
    }
    if (!block.ip.empty()) interfaces.push_back(emit_record(block));
    i = j;
  }

  if (interfaces.empty()) interfaces.push_back(placeholder_interface());
  return interfaces;
}

NetworkInterfaceList parse_interface_report(std::string_view text) {
  return parse_interface_report(text, platform::write_standard_output);
}

}  // namespace orvexa::query
