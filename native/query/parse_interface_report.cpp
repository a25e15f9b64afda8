#include "query/parse_interface_report.h"

#include <vector>

#include "platform/standard_output.h"
#include "query/block_reading.h"
#include "query/layout_line.h"
#include "query/read_block_by_layout.h"
#include "query/report_text.h"

namespace orvexa::query {

namespace {

constexpr std::string_view kTracePrefix = "IPv4 Address: ";

struct Output {
  const std::vector<std::string_view>& lines;
  const TraceSink& trace;
  NetworkInterfaceList& interfaces;
  std::string trace_line;
};

// Writes "IPv4 Address: " + the line, whatever the line's language, as one unit, for each IPv4
// line of the block; then the block's record, when it has an IPv4 value.
void emit(BlockReading& block, Output& out) {
  for (std::string_view line : block.ipv4_lines) {
    out.trace_line.assign(kTracePrefix).append(line).push_back('\n');
    out.trace(out.trace_line);
  }
  if (block.ip.empty()) return;
  NetworkInterfaceInfo info;
  info.name = block.name;
  info.friendly_name = std::move(block.name);
  info.ip = std::move(block.ip);
  info.ipv6 = std::move(block.ipv6);
  info.subnet_mask = std::move(block.subnet_mask);
  info.gateway = block.gateway.empty() ? "N/A" : std::move(block.gateway);
  info.is_ipv4 = true;
  out.interfaces.push_back(std::move(info));
}

// The header line without its trailing colons. English and Chinese keep the white space before
// them; the languages that write a blank before a colon ("Carte Ethernet Ethernet :") lose it.
std::string_view adapter_name(const ReportVocabulary& words, std::string_view header) {
  if (is_leading_header_line(words, header)) return layout_header_name(header);
  while (header.ends_with(':')) header.remove_suffix(1);
  return header;
}

// Reads the lines [begin, end), which no header line of a table divides, as the blocks that
// headers found by layout open there; lines before the first of them belong to no block.
// `block` holds the tables' reading of the whole span when `read_whole` is set.
// Blocks read so name their adapter without a blank before the colon, whichever table knew the
// header: only English and Chinese blocks keep it.
void read_blocks_by_layout(const ReportVocabulary& words, std::size_t begin, std::size_t end,
                           bool table_header, bool read_whole, BlockReading& block, Output& out) {
  std::size_t next = table_header ? begin + 1 : begin;
  while (next < end && !is_layout_header(words, out.lines, next)) ++next;
  if (read_whole && next == end) {
    block.name = std::string(layout_header_name(block.name));
    read_block_by_layout(words, out.lines, begin, block);
    emit(block, out);
    return;
  }
  std::size_t header = table_header ? begin : next;
  while (header < end) {
    const std::string_view name = layout_header_name(trim_white_space(out.lines[header]));
    read_block_by_labels(words, out.lines, header, name, true, end, block);
    read_block_by_layout(words, out.lines, header, block);
    emit(block, out);
    header = block.end;
  }
}

// The lines before the first header line of a table: the report's title and, in /all, its
// host-wide lines; in a report whose headers no table knows, the adapters too. A span that holds
// an English or Chinese IPv4 line is left unread, as those two languages always left it.
void read_lines_before_first_header(const ReportVocabulary& words, std::size_t end,
                                    BlockReading& block, Output& out) {
  for (std::size_t at = 0; at < end; ++at) {
    if (has_anywhere_label(words, ReportField::ipv4, trim_white_space(out.lines[at]))) return;
  }
  read_blocks_by_layout(words, 0, end, false, false, block, out);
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

NetworkInterfaceList parse_interface_report(std::string_view text, const TraceSink& trace,
                                            const ReportVocabulary& words) {
  const std::vector<std::string_view> lines = split_report_lines(text);
  NetworkInterfaceList interfaces;
  Output out{lines, trace, interfaces, {}};
  BlockReading block;

  std::size_t i = 0;
  while (i < lines.size() && !is_header_line(words, trim_white_space(lines[i]))) ++i;
  if (i > 0) read_lines_before_first_header(words, i, block, out);

  // Each block a table's header opens is read by the tables' labels; one without an English or
  // Chinese IPv4 line is read again by its layout, which may find blocks of its own in it.
  BlockReading next;
  while (i < lines.size()) {
    const std::string_view header = trim_white_space(lines[i]);
    read_block_by_labels(words, lines, i, adapter_name(words, header), false, lines.size(), block);
    if (block.anywhere_ipv4) {
      emit(block, out);
      i = block.end;
      continue;
    }
    // A Description line of /all that holds an English header word is a header to the tables;
    // between blocks without an English or Chinese IPv4 line it is a line of the block above.
    std::size_t end = block.end;
    while (end < lines.size() && is_description_header(words, lines[end])) {
      read_block_by_labels(words, lines, end, {}, false, lines.size(), next);
      if (next.anywhere_ipv4) break;
      end = next.end;
    }
    read_blocks_by_layout(words, i, end, true, end == block.end, block, out);
    i = end;
  }

  if (interfaces.empty()) interfaces.push_back(placeholder_interface());
  return interfaces;
}

NetworkInterfaceList parse_interface_report(std::string_view text, const TraceSink& trace) {
  return parse_interface_report(text, trace, report_vocabulary());
}

NetworkInterfaceList parse_interface_report(std::string_view text) {
  return parse_interface_report(text, platform::write_standard_output);
}

}  // namespace orvexa::query
