// The reading by layout alone (no language table) never makes a record of what is not an
// address: each record's IPv4 address and subnet mask are well-formed dotted quads, the mask a
// run of ones, its IPv6 address empty or an IPv6 address, its gateway "N/A" or an address. The
// checks use the C library's address parser, not the parser's own shape tests.
#include <arpa/inet.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "query/decode_report_bytes.h"
#include "query/parse_interface_report.h"
#include "query/report_vocabulary.h"

namespace {

// A dotted quad exactly as inet_ntop writes it back (so no leading zeros).
bool is_canonical_ipv4(const std::string& text, std::uint32_t& bits) {
  in_addr address{};
  if (inet_pton(AF_INET, text.c_str(), &address) != 1) return false;
  char written[INET_ADDRSTRLEN];
  if (inet_ntop(AF_INET, &address, written, sizeof written) == nullptr) return false;
  bits = ntohl(address.s_addr);
  return text == written;
}

bool is_ipv6(const std::string& text) {
  in6_addr address{};
  const std::string without_zone = text.substr(0, text.find('%'));
  return inet_pton(AF_INET6, without_zone.c_str(), &address) == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvexa::query;
  static const ReportVocabulary no_tables = build_report_vocabulary({});
  const std::string text =
      decode_report_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
  const NetworkInterfaceList records = parse_interface_report(
      text, [](std::string_view) {}, no_tables);
  if (records.empty()) std::abort();
  for (const NetworkInterfaceInfo& record : records) {
    if (!record.ipv6) continue;  // the placeholder
    std::uint32_t ip = 0;
    std::uint32_t mask = 0;
    if (!is_canonical_ipv4(record.ip, ip) || !is_canonical_ipv4(record.subnet_mask, mask)) {
      std::abort();
    }
    if ((mask & 0x80000000u) == 0 || ((~mask) & (~mask + 1)) != 0) std::abort();
    if (!record.ipv6->empty() && !is_ipv6(*record.ipv6)) std::abort();
    std::uint32_t gateway = 0;
    if (record.gateway != "N/A" && !is_canonical_ipv4(record.gateway, gateway) &&
        !is_ipv6(record.gateway)) {
      std::abort();
    }
  }
  return 0;
}
