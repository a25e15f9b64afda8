// Any report bytes, decoded, parsed and written, give a JSON array of at least one record
// with the seven members.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "query/decode_report_bytes.h"
#include "query/parse_interface_report.h"
#include "query/write_interface_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = orvexa::query::decode_report_bytes(bytes);
  const auto interfaces = orvexa::query::parse_interface_report(text, [](std::string_view) {});
  const std::string reply = orvexa::query::write_interface_list(interfaces);

  const auto json = nlohmann::json::parse(reply, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_array() || json.empty()) std::abort();
  for (const auto& record : json) {
    if (record.size() != 7 || !record["ip"].is_string() || !record["is_ipv4"].is_boolean()) {
      std::abort();
    }
    // A record from a report always has an IPv4 value; only the placeholder has a null ipv6.
    if (record["ip"].get_ref<const std::string&>().empty()) std::abort();
    if (record["ipv6"].is_null() != (record["name"] == "Error" && json.size() == 1)) std::abort();
  }
  return 0;
}
