#pragma once

#include "host/host_app.h"
#include "host/plugin.h"

namespace orvexa::host {

// The built-in "app" group: `name`, `version` and `identifier` answer from the identity;
// `host_version`, our counterpart of the host-version command, answers this host's version;
// `bundle_type` answers null, since the host knows no installer format the program came in.
// Each answer is a JSON string. The listener commands are not offered.
PluginCommandHandler app_commands(AppIdentity identity);

}  // namespace orvexa::host
