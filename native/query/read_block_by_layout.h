#pragma once

#include <string_view>
#include <vector>

#include "query/block_reading.h"
#include "query/report_vocabulary.h"

namespace orvexa::query {

// Fills the fields of a block that no language table's label read, from the block's labelled
// lines (lines[header + 1] up to block.end) by their place and the shape of their values.
// Windows prints a block's fields in one order in every language: the IPv6 addresses, then each
// IPv4 address with its subnet mask on the next line, then the default gateway (in /all, after
// the lease times), then the DHCP and DNS servers. So an IPv4 address is a dotted quad whose next
// labelled line is a subnet mask, the IPv6 address is the last IPv6 value before it, and the
// gateway is the first address (or empty value) after its mask. A line a table's label reads is
// never taken for another field.
void read_block_by_layout(const ReportVocabulary& words, const std::vector<std::string_view>& lines,
                          std::size_t header, BlockReading& block);

}  // namespace orvexa::query
