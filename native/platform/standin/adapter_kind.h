#pragma once

#include "platform/standin/interface_record.h"

namespace orvexa::platform {

// The report's adapter kind for a link of this hardware type (ARPHRD_*). `wireless` says that
// the kernel exposes the link as an 802.11 device, which wins over the hardware type.
AdapterKind adapter_kind(unsigned short hardware_type, bool wireless);

}  // namespace orvexa::platform
