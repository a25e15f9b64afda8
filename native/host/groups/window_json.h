#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "host/groups/window_state.h"

// The JSON forms the window and web-view groups answer with.
namespace orvexa::host {

nlohmann::json size_json(const PhysicalSize& size);              // {"width", "height"}
nlohmann::json position_json(const PhysicalPosition& position);  // {"x", "y"}
// {"name" (null when unnamed), "size", "position", "scale_factor"}; null for no monitor.
nlohmann::json monitor_json(const std::optional<MonitorInfo>& monitor);

}  // namespace orvexa::host
