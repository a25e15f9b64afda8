#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "query/report_vocabulary.h"

namespace orvexa::query {

// What one adapter block gave: its name, the four working values, and how they were found.
struct BlockReading {
  std::string name;
  std::string ip;
  std::string subnet_mask;
  std::string ipv6;
  std::string gateway;
  // Whether a language table's label read each field in the block, with or without a value.
  std::array<bool, kReportFieldCount> read_by_label{};
  // The line the IPv4 value came from.
  std::size_t ipv4_line = 0;
  // Whether an English or Simplified Chinese IPv4 label read a line: such a block is read by its
  // labels alone, exactly as those two languages always were.
  bool anywhere_ipv4 = false;
  // The lines read as IPv4 lines, trimmed, in order: each gets a trace line.
  std::vector<std::string_view> ipv4_lines;
  // The line after the block: the next header line, or the end of the report.
  std::size_t end = 0;
};

// Reads the block that lines[header] opens by the language tables' labels, up to the next header
// line a table knows or up to lines[limit]. With `by_layout`, the block also ends at a header
// found by layout, and a Description line with a table's header word does not end it.
// The reading is reused between blocks to keep its buffers.
void read_block_by_labels(const ReportVocabulary& words, const std::vector<std::string_view>& lines,
                          std::size_t header, std::string_view name, bool by_layout,
                          std::size_t limit, BlockReading& block);

}  // namespace orvexa::query
