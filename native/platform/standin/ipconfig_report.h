#pragma once

#include <span>
#include <string>

#include "platform/standin/interface_record.h"

namespace orvexa::platform {

// The text that Windows' English `ipconfig` (no options) prints for these interfaces: CRLF line
// ends, the title, then one block per interface in index order. Loopback interfaces are expected
// to be left out by the caller.
std::string format_ipconfig_report(std::span<const InterfaceRecord> interfaces);

}  // namespace orvexa::platform
