#include "query/write_interface_list.h"

#include <nlohmann/json.hpp>

namespace orvexa::query {

std::string write_interface_list(const NetworkInterfaceList& interfaces) {
  // ordered_json keeps the members in insertion order; dump() without indent is compact and
  // escapes exactly as the reply requires (short escapes, lower-case \u00xx, no solidus escape).
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const NetworkInterfaceInfo& info : interfaces) {
    nlohmann::ordered_json record;
    record["name"] = info.name;
    record["friendly_name"] = info.friendly_name;
    record["ip"] = info.ip;
    record["ipv6"] =
        info.ipv6 ? nlohmann::ordered_json(*info.ipv6) : nlohmann::ordered_json(nullptr);
    record["subnet_mask"] = info.subnet_mask;
    record["gateway"] = info.gateway;
    record["is_ipv4"] = info.is_ipv4;
    list.push_back(std::move(record));
  }
  // Texts come from the decoder and are valid UTF-8; `replace` keeps a stray invalid byte from
  // ever turning into an exception.
  return list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace orvexa::query
