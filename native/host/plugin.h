#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_call.h"
#include "host/permission_table.h"

namespace orvexa::host {

// Handles the commands of one plug-in group ("opener", "window", ...) after the gate has let
// the call through, with the grants that matched and the table for the group scopes (the
// opener's URL scope). Returns false, without answering, for a command it does not know.
using PluginCommandHandler = std::function<bool(
    std::string_view command, const HostCall& call, const std::vector<CommandGrant>& grants,
    const PermissionTable& permissions, CallResponder& responder)>;

struct Plugin {
  std::string name;         // the group's short name: "opener"
  std::string page_script;  // injected into every page at document start ("" for none)
  PluginCommandHandler handle;
};

}  // namespace orvexa::host
