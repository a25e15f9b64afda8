#pragma once

#include "host/host_call.h"

namespace orvexa::shell {

// The program's one application command handler: get_network_interfaces, answered through the
// host's responder.
host::ApplicationCommandHandler network_command_handler();

}  // namespace orvexa::shell
