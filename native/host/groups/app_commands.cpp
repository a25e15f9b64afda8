/*
 * Builds a handler that answers a fixed set of commands with JSON text, mostly from an identity it
 * holds itself.
 */
#include "host/groups/app_commands.h"

#include "host/groups/host_version.h"
#include "host/call/json_text.h"

namespace orvexa::host {

PluginCommandHandler app_commands(AppIdentity identity) {
  // The closure owns the identity, so the handler stays usable after this function returns.
  return [identity = std::move(identity)](std::string_view command, const HostCall& /*call*/,
                                          const std::vector<CommandGrant>& /*grants*/,
                                          const PermissionTable& /*permissions*/,
                                          CallResponder& responder) {
    if (command == "name") {
      responder.resolve(json_string(identity.name));
    } else if (command == "version") {
      responder.resolve(json_string(identity.version));
    } else if (command == "identifier") {
      responder.resolve(json_string(identity.identifier));
    } else if (command == "host_version") {
      responder.resolve(json_string(host_version()));
    } else if (command == "bundle_type") {
      // Already JSON text; json_string would turn it into the string "null".
      responder.resolve("null");
    } else {
      // Tells the router that the command was not taken, which it answers with "not found".
      return false;
    }
    return true;
  };
}

}  // namespace orvexa::host
