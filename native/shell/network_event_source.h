#pragma once

#include "host/page_event_source.h"

namespace orvexa::shell {

// What the page hears when the machine's network changes: "network-changed", once per burst of
// the system's change notifications.
host::PageEventSource network_event_source();

}  // namespace orvexa::shell
