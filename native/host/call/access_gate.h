#pragma once

#include <string>
#include <vector>

#include "common/result.h"
#include "host/call/command_name.h"
#include "host/host_call.h"
#include "host/permission_table.h"

namespace orvexa::host {

// A call the gate lets through, with what its handler needs.
struct AccessGranted {
  CommandName name;                  // views into the call's command
  std::vector<CommandGrant> grants;  // the grants that matched; none for an exempt app command
};

// The gate's verdict: passed on, or refused with the text the call is answered with.
using AccessDecision = Result<AccessGranted, std::string>;

// Decides one call before any handler sees it. A call is local when its page URL lies on the
// application origin. The grants under the call's exact name that match its origin kind and
// its web-view or window label are its grants; a matching denial refuses it outright. A plug-in
// command without a grant is refused with "Command <full name> not allowed by ACL"; an
// application command passes unless the table declares permissions for application commands.
AccessDecision check_access(const HostCall& call, const PermissionTable& table);

}  // namespace orvexa::host
