#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "query/run_interface_report.h"

namespace orvexa::query {

// How a command call is answered. A host adapts its own bridge to this.
class CommandResponder {
 public:
  virtual ~CommandResponder() = default;
  // Success: `json_text` is the reply, a JSON text the page receives parsed.
  virtual void resolve(std::string json_text) = 0;
  // Failure: `json_value` is a JSON value (here always a string) the page's call rejects with.
  virtual void reject(std::string json_value) = 0;
};

// The command handler for application commands. Returns false without answering for every
// name but "get_network_interfaces"; for that one, runs the query, answers exactly once and
// returns true. `arguments` (JSON text) is not read.
bool handle_get_network_interfaces(std::string_view command, std::string_view arguments,
                                   CommandResponder& responder);

// Where the report comes from; run_interface_report in the program, something else in tests.
using ReportSource = std::function<ReportOutcome()>;

// The same handler over another report source.
bool handle_get_network_interfaces(std::string_view command, std::string_view arguments,
                                   CommandResponder& responder, const ReportSource& source);

}  // namespace orvexa::query
