#include "query/handle_get_network_interfaces.h"

#include <nlohmann/json.hpp>

#include "query/parse_interface_report.h"
#include "query/write_interface_list.h"

namespace orvexa::query {

namespace {

constexpr std::string_view kCommandName = "get_network_interfaces";

std::string json_string(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

bool handle_get_network_interfaces(std::string_view command, std::string_view /*arguments*/,
                                   CommandResponder& responder, const ReportSource& source) {
  if (command != kCommandName) return false;
  ReportOutcome report = source();
  if (!report) {
    responder.reject(json_string(report.error().message));
    return true;
  }
  responder.resolve(write_interface_list(parse_interface_report(report.value())));
  return true;
}

bool handle_get_network_interfaces(std::string_view command, std::string_view arguments,
                                   CommandResponder& responder) {
  return handle_get_network_interfaces(command, arguments, responder, run_interface_report);
}

}  // namespace orvexa::query
