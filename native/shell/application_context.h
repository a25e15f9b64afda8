#pragma once

#include <string>

#include "common/result.h"
#include "host/host_app.h"
#include "shell/configuration.h"

namespace orvexa::shell {

// The one read-only record start-up hands to the host: configuration, page assets, permission
// table and window icon, with the package information beside them.
struct ApplicationContext {
  host::HostContext host;
  PackageInfo package;
};

// Builds the context from the program's static data.
Result<ApplicationContext, std::string> build_application_context();

}  // namespace orvexa::shell
