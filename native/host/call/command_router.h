#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "host/host_call.h"
#include "host/permission_table.h"
#include "host/plugin.h"

namespace orvexa::host {

// The plug-in handlers by group name ("opener", "window", "path", ...).
using PluginHandlers = std::map<std::string, PluginCommandHandler, std::less<>>;

// Bounds on one call; the bridge may refuse larger messages earlier.
inline constexpr std::size_t max_command_name_bytes = 256;
inline constexpr std::size_t max_arguments_bytes = std::size_t{1} << 20;

// Why a call cannot be taken at all (empty or oversized name, arguments that are not one JSON
// object of bounded size), or nothing when it is well formed.
std::optional<std::string> malformed_call_reason(const HostCall& call);

// Answers one call through `responder`, exactly once: a malformed call with its reason; a call
// the gate refuses with the refusal text; otherwise the plug-in handler of its group, or the
// application handler. A command that passed the gate but that no handler takes gets
// "Command <name> not found" (the command name for plug-ins, the full name otherwise). Texts go
// out as JSON strings. A handler that throws, or that takes a call without answering it, gets
// an error answer in its place.
void route_call(const HostCall& call, const PermissionTable& table, const PluginHandlers& plugins,
                const ApplicationCommandHandler& application, CallResponder& responder);

}  // namespace orvexa::host
