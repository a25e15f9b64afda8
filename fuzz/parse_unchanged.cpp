// A report that holds no text of the languages read by their leading labels (every language but
// English and Simplified Chinese) keeps to the rule of tests/baseline_parser/
// as_before_or_by_layout.h against the earlier English and Chinese parser: every block with an
// English or Chinese IPv4 line gives exactly the records and trace lines it gave; only a block
// without one, which the earlier parser dropped, may give records found by the layout reading.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "baseline_parser/as_before_or_by_layout.h"
#include "query/decode_report_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvexa::query;
  const std::string text =
      decode_report_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
  if (baseline::holds_other_language(text)) return 0;
  if (const std::string breach = baseline::breach_of_rule(text); !breach.empty()) {
    std::fprintf(stderr, "%s\n", breach.c_str());
    std::abort();
  }
  return 0;
}
