#pragma once

#include <string>
#include <vector>

#include "common/result.h"
#include "platform/standin/interface_record.h"

namespace orvexa::platform {

// The machine's non-loopback interfaces with their addresses and default gateways, as the
// kernel reports them to this process's network namespace. Fails only when the interface list
// itself cannot be read; missing route tables mean no gateways.
Result<std::vector<InterfaceRecord>, std::string> gather_interface_records();

}  // namespace orvexa::platform
