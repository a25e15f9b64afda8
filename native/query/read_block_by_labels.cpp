// Reading one adapter block by the header words and labels of the language tables.
#include <optional>

#include "query/block_reading.h"
#include "query/layout_line.h"
#include "query/parse_interface_report.h"
#include "query/report_text.h"

namespace orvexa::query {

namespace {

struct Scan {
  const ReportVocabulary& words;
  const std::vector<std::string_view>& lines;
  bool by_layout;
  std::size_t limit;
};

bool ends_block(const Scan& scan, std::size_t at, std::string_view line) {
  if (at >= scan.limit) return true;
  if (!scan.by_layout) return is_header_line(scan.words, line);
  return (is_header_line(scan.words, line) && !is_description_header(scan.words, scan.lines[at])) ||
         is_layout_header(scan.words, scan.lines, at);
}

// A line under a gateway line that is one bare word is a further gateway of the same entry:
// Windows prints one default gateway per line, the label on the first only.
bool is_gateway_continuation(const Scan& scan, std::size_t at, std::string_view line) {
  return !line.empty() && !contains_white_space(line) && !ends_block(scan, at, line) &&
         !carries_label(scan.words, line);
}

bool assign_if(std::string& target, std::optional<std::string> value) {
  if (!value) return false;
  target = std::move(*value);
  return true;
}

void read_ipv4(std::size_t at, std::string_view line, std::optional<std::string> value,
               BlockReading& block) {
  block.ipv4_lines.push_back(line);
  if (assign_if(block.ip, std::move(value))) block.ipv4_line = at;
}

// Reads the gateway entry that starts at lines[at] and returns the index of its last line.
// The entry's working value is its first IPv4 (colon-free) value, else its first value.
std::size_t read_gateway_entry(const Scan& scan, std::size_t at, std::optional<std::string> first,
                               std::string& gateway) {
  std::vector<std::string> values;
  if (first) values.push_back(std::move(*first));
  while (at + 1 < scan.lines.size()) {
    const std::string_view next = trim_white_space(scan.lines[at + 1]);
    if (!is_gateway_continuation(scan, at + 1, next)) break;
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

void mark_read(BlockReading& block, ReportField field) {
  block.read_by_label[static_cast<std::size_t>(field)] = true;
}

// Reads the labelled line lines[at] into the block and returns the index of the last line it
// took (a gateway entry can take the lines under it). Labels of English and Simplified Chinese
// count anywhere in the line and are read by their own rules; a line with none of them is read
// by the label it starts with, in whichever language.
std::size_t read_line(const Scan& scan, std::size_t at, std::string_view line,
                      BlockReading& block) {
  const ReportVocabulary& words = scan.words;
  const bool ipv4 = has_anywhere_label(words, ReportField::ipv4, line);
  const bool subnet_mask = has_anywhere_label(words, ReportField::subnet_mask, line);
  const bool ipv6 = has_anywhere_label(words, ReportField::ipv6, line);
  const bool gateway = has_anywhere_label(words, ReportField::gateway, line);
  if (ipv4 || subnet_mask || ipv6 || gateway) {
    if (ipv4) {
      block.anywhere_ipv4 = true;
      mark_read(block, ReportField::ipv4);
      read_ipv4(at, line, extract_ipv4(line), block);
    }
    if (subnet_mask) {
      mark_read(block, ReportField::subnet_mask);
      assign_if(block.subnet_mask, extract_subnet_mask(line));
    }
    if (ipv6) {
      mark_read(block, ReportField::ipv6);
      assign_if(block.ipv6, extract_ipv6(line));
    }
    if (gateway) {
      mark_read(block, ReportField::gateway);
      return read_gateway_entry(scan, at, extract_gateway(line), block.gateway);
    }
    return at;
  }

  const std::optional<LeadingLabel> label = find_leading_label(words, line);
  if (!label) return at;
  mark_read(block, label->field);
  std::optional<std::string> value = extract_labelled_value(line, label->end, label->field);
  switch (label->field) {
    case ReportField::ipv4:
      read_ipv4(at, line, std::move(value), block);
      break;
    case ReportField::subnet_mask:
      assign_if(block.subnet_mask, std::move(value));
      break;
    case ReportField::ipv6:
      assign_if(block.ipv6, std::move(value));
      break;
    case ReportField::gateway:
      return read_gateway_entry(scan, at, std::move(value), block.gateway);
  }
  return at;
}

}  // namespace

void read_block_by_labels(const ReportVocabulary& words, const std::vector<std::string_view>& lines,
                          std::size_t header, std::string_view name, bool by_layout,
                          std::size_t limit, BlockReading& block) {
  block.name.assign(name);
  block.ip.clear();
  block.subnet_mask.clear();
  block.ipv6.clear();
  block.gateway.clear();
  block.read_by_label = {};
  block.anywhere_ipv4 = false;
  block.ipv4_lines.clear();

  const Scan scan{words, lines, by_layout, limit};
  std::size_t j = header + 1;
  for (; j < lines.size(); ++j) {
    const std::string_view line = trim_white_space(lines[j]);
    if (ends_block(scan, j, line)) break;
    j = read_line(scan, j, line, block);
  }
  block.end = j;
}

}  // namespace orvexa::query
