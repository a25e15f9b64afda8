#pragma once

#include <jsc/jsc.h>

#include <string>
#include <string_view>

#include "common/result.h"

namespace orvexa::host::gtk {

// A message that passed the bridge's checks.
struct BridgeMessage {
  std::string command;
  std::string arguments_json;  // JSON text of an object
};

// Checks one posted message: an object carrying the launch's `secret`, a non-empty string
// `command` and an object `args` (absent means {}), within the size limits. On failure the error
// is the text the call is refused with; the message then reaches no handler. The size limits are
// the router's (max_command_name_bytes, max_arguments_bytes).
Result<BridgeMessage, std::string> read_bridge_message(JSCValue* message, std::string_view secret);

}  // namespace orvexa::host::gtk
