#include "query/read_block_by_layout.h"

#include <optional>

#include "query/address_shape.h"
#include "query/layout_line.h"
#include "query/report_text.h"

namespace orvexa::query {

namespace {

// One labelled line of the block.
struct LabelledLine {
  std::size_t line;
  std::string_view text;  // trimmed
  std::string_view value;
  bool read_by_label;
};

bool is_address(std::string_view value) { return is_dotted_quad(value) || is_ipv6_address(value); }

bool was_read(const BlockReading& block, ReportField field) {
  return block.read_by_label[static_cast<std::size_t>(field)];
}

std::vector<LabelledLine> labelled_lines(const ReportVocabulary& words,
                                         const std::vector<std::string_view>& lines,
                                         std::size_t header, std::size_t end) {
  std::vector<LabelledLine> labelled;
  for (std::size_t at = header + 1; at < end; ++at) {
    const std::string_view line = trim_white_space(lines[at]);
    if (const std::optional<std::string_view> value = layout_value(line)) {
      labelled.push_back({at, line, *value, carries_label(words, line)});
    }
  }
  return labelled;
}

// The gateway entry at lines[at]: its value and the bare address lines under it, of which the
// first IPv4 one is taken, else the first one, as the tables take a gateway entry.
std::string gateway_entry(const std::vector<std::string_view>& lines, std::size_t at,
                          std::size_t end, std::string_view first) {
  std::vector<std::string_view> values;
  if (!first.empty()) values.push_back(first);
  for (std::size_t next = at + 1; next < end; ++next) {
    const std::string_view line = trim_white_space(lines[next]);
    if (line.empty() || contains_white_space(line) || layout_value(line)) break;
    const std::string_view value = cut_at_parenthesis(line);
    if (is_address(value)) values.push_back(value);
  }
  for (std::string_view value : values) {
    if (is_dotted_quad(value)) return std::string(value);
  }
  return values.empty() ? std::string() : std::string(values.front());
}

// The labelled line the block's IPv4 value comes from: the table's, or the last dotted quad
// (read by no label) whose next labelled line holds a subnet mask. Each quad taken so is an IPv4
// line of the block, traced as the tables trace theirs.
std::optional<std::size_t> find_ipv4(const std::vector<LabelledLine>& labelled,
                                     BlockReading& block) {
  std::optional<std::size_t> found;
  if (was_read(block, ReportField::ipv4)) {
    for (std::size_t i = 0; i < labelled.size(); ++i) {
      if (labelled[i].line == block.ipv4_line) found = i;
    }
    return found;
  }
  for (std::size_t i = 0; i + 1 < labelled.size(); ++i) {
    if (!labelled[i].read_by_label && is_dotted_quad(labelled[i].value) &&
        is_subnet_mask(labelled[i + 1].value)) {
      block.ip.assign(labelled[i].value);
      block.ipv4_lines.push_back(labelled[i].text);
      found = i;
      ++i;
    }
  }
  return found;
}

}  // namespace

void read_block_by_layout(const ReportVocabulary& words, const std::vector<std::string_view>& lines,
                          std::size_t header, BlockReading& block) {
  const bool all_read = was_read(block, ReportField::ipv4) &&
                        was_read(block, ReportField::subnet_mask) &&
                        was_read(block, ReportField::ipv6) && was_read(block, ReportField::gateway);
  // A block whose IPv4 line a table read without a value gives no record whatever else it holds.
  if (all_read || (was_read(block, ReportField::ipv4) && block.ip.empty())) return;

  const std::vector<LabelledLine> labelled = labelled_lines(words, lines, header, block.end);
  const std::optional<std::size_t> ipv4 = find_ipv4(labelled, block);
  if (!ipv4) return;

  std::size_t after = *ipv4 + 1;
  if (after < labelled.size() && is_subnet_mask(labelled[after].value)) {
    if (!was_read(block, ReportField::subnet_mask) && !labelled[after].read_by_label) {
      block.subnet_mask.assign(labelled[after].value);
    }
    ++after;
  }
  if (!was_read(block, ReportField::ipv6)) {
    for (std::size_t i = 0; i < *ipv4; ++i) {
      const LabelledLine& candidate = labelled[i];
      if (!candidate.read_by_label && candidate.value != "::" && is_ipv6_address(candidate.value)) {
        block.ipv6.assign(candidate.value);
      }
    }
  }
  if (!was_read(block, ReportField::gateway)) {
    // Lines with other values (the lease times of /all) may stand between the mask and the
    // gateway; the first address or empty value after the mask is the gateway's.
    for (std::size_t i = after; i < labelled.size(); ++i) {
      const LabelledLine& candidate = labelled[i];
      if (candidate.read_by_label) continue;
      if (candidate.value.empty() || is_address(candidate.value)) {
        block.gateway = gateway_entry(lines, candidate.line, block.end, candidate.value);
        break;
      }
    }
  }
}

}  // namespace orvexa::query
