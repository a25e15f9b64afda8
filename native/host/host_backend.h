#pragma once

#include <memory>
#include <vector>

#include "host/host_app.h"

namespace orvexa::host {

// The platform backend's application, made from a context and plug-ins the builder has checked.
// Each backend (gtk/, win/) defines it once.
std::unique_ptr<HostApplication> make_host_application(HostContext context,
                                                       std::vector<Plugin> plugins,
                                                       ApplicationCommandHandler handler,
                                                       std::vector<PageEventSource> event_sources);

}  // namespace orvexa::host
