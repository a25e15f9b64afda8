#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orvexa::host {

// One call that a page made through the command bridge.
struct HostCall {
  std::string command;         // full name: "get_network_interfaces", "plugin:window|title"
  std::string arguments_json;  // JSON text of the arguments object
  std::string page_url;        // URL of the calling page
  std::string window_label;    // label of the calling window, e.g. "main"
  std::string webview_label;   // label of the calling web view
};

// Answers one call, exactly once.
class CallResponder {
 public:
  virtual ~CallResponder() = default;
  // Success: `json_text` is the reply; the page receives it parsed.
  virtual void resolve(std::string json_text) = 0;
  // Failure: `json_value` is a JSON value the page's call rejects with (usually a string).
  virtual void reject(std::string json_value) = 0;
};

// The program's handler for application commands (names without "plugin:"). Returns false,
// without answering, for a command it does not take.
using ApplicationCommandHandler =
    std::function<bool(std::string_view command, std::string_view arguments_json, CallResponder&)>;

}  // namespace orvexa::host
