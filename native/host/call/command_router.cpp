/*
 * Takes a call from raw text to its single answer: first the shape check, then the access gate,
 * then a handler. route_call stops at the first step that fails, so no handler sees a malformed or
 * refused call. Both kinds of handler run through answer_with, which turns a decline, a silence or
 * an exception into a rejection.
 */
#include "host/call/command_router.h"

#include <exception>

#include "host/call/access_gate.h"
#include "host/call/call_arguments.h"
#include "host/call/json_text.h"
#include "host/call/once_responder.h"

namespace orvexa::host {

namespace {

// Runs one handler and makes sure the call gets exactly one answer whatever the handler does.
template <class Handle>
void answer_with(Handle&& handle, std::string_view not_found_name, std::string_view full_name,
                 CallResponder& responder) {
  // Lives only until this function returns, so a handler must answer before it returns and must
  // not keep the reference.
  OnceResponder once(responder);
  bool taken = false;
  try {
    taken = handle(once);
  } catch (const std::exception& error) {
    // If the handler had already answered before it threw, this rejection is dropped and the first
    // answer stands.
    once.reject(json_string("Command " + std::string(full_name) + " failed: " + error.what()));
    return;
  } catch (...) {
    once.reject(json_string("Command " + std::string(full_name) + " failed"));
    return;
  }
  if (!taken) {
    // Likewise dropped when the handler answered and then returned false.
    once.reject(json_string("Command " + std::string(not_found_name) + " not found"));
  } else if (!once.answered()) {
    once.reject(json_string("Command " + std::string(full_name) + " gave no answer"));
  }
}

}  // namespace

std::optional<std::string> malformed_call_reason(const HostCall& call) {
  if (call.command.empty()) return "Invalid command call: the command name is empty";
  // Both sizes are checked before parsing, which bounds the parser's work. The limits are
  // inclusive: a name of 256 bytes passes, one of 257 does not.
  if (call.command.size() > max_command_name_bytes) {
    return "Invalid command call: the command name is longer than " +
           std::to_string(max_command_name_bytes) + " bytes";
  }
  if (call.arguments_json.size() > max_arguments_bytes) {
    return "Invalid command call: the arguments are larger than " +
           std::to_string(max_arguments_bytes) + " bytes";
  }
  // Parsed only as a check; the handlers are given the text and parse it again if they need its
  // fields.
  if (!parse_arguments_object(call.arguments_json)) {
    return "Invalid command call: the arguments are not a JSON object";
  }
  return std::nullopt;
}

void route_call(const HostCall& call, const PermissionTable& table, const PluginHandlers& plugins,
                const ApplicationCommandHandler& application, CallResponder& responder) {
  if (const auto reason = malformed_call_reason(call)) {
    responder.reject(json_string(*reason));
    return;
  }
  AccessDecision decision = check_access(call, table);
  if (!decision) {
    responder.reject(json_string(decision.error()));
    return;
  }
  // Refers into `decision`, which must therefore outlive the handler's run.
  const AccessGranted& granted = decision.value();
  if (granted.name.is_plugin) {
    const auto plugin = plugins.find(granted.name.group);
    answer_with(
        [&](CallResponder& once) {
          // An unknown group or an empty handler counts as not taken, so it ends in "not found"
          // instead of a call through an empty std::function.
          return plugin != plugins.end() && plugin->second &&
                 plugin->second(granted.name.command, call, granted.grants, table, once);
        },
        granted.name.command, call.command, responder);
    return;
  }
  answer_with(
      [&](CallResponder& once) {
        return application && application(call.command, call.arguments_json, once);
      },
      call.command, call.command, responder);
}

}  // namespace orvexa::host
