#include "smaps_rollup.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

namespace orvexa::bench {

namespace {

// The kibibytes of a "Name:   1234 kB" line.
std::optional<long> kib_of(std::string_view value) {
  const std::size_t digits = value.find_first_not_of(' ');
  if (digits == std::string_view::npos) return std::nullopt;
  long kib = 0;
  const auto [end, error] =
      std::from_chars(value.data() + digits, value.data() + value.size(), kib);
  if (error != std::errc() || std::string_view(end, value.data() + value.size()) != " kB") {
    return std::nullopt;
  }
  return kib;
}

}  // namespace

std::optional<ProcessMemory> parse_smaps_rollup(std::string_view text) {
  std::optional<long> pss;
  ProcessMemory memory;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, colon);
    if (name == "Pss") pss = kib_of(line.substr(colon + 1));
    if (name == "Private_Dirty")
      memory.private_dirty_kib = kib_of(line.substr(colon + 1)).value_or(0);
  }
  if (!pss) return std::nullopt;
  memory.pss_kib = *pss;
  return memory;
}

std::optional<ProcessMemory> read_process_memory(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/smaps_rollup");
  const std::string text(std::istreambuf_iterator<char>(file), {});
  return parse_smaps_rollup(text);
}

}  // namespace orvexa::bench
