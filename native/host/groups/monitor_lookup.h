#pragma once

#include <optional>
#include <vector>

#include "host/groups/window_state.h"

namespace orvexa::host {

// The monitor whose area holds the point, if any.
std::optional<MonitorInfo> monitor_at(const std::vector<MonitorInfo>& monitors, double x, double y);

// The monitor a window is on: the one holding the centre of its frame.
std::optional<MonitorInfo> monitor_of_window(const std::vector<MonitorInfo>& monitors,
                                             const WindowFacts& window);

// The monitor marked primary, if the system marks one.
std::optional<MonitorInfo> primary_monitor(const std::vector<MonitorInfo>& monitors);

}  // namespace orvexa::host
