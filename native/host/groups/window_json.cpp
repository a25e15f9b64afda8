/*
 * Turns sizes, positions and monitors into the JSON objects that pages receive, with monitor_json
 * built on the other two.
 */
#include "host/groups/window_json.h"

namespace orvexa::host {

nlohmann::json size_json(const PhysicalSize& size) {
  return {{"width", size.width}, {"height", size.height}};
}

nlohmann::json position_json(const PhysicalPosition& position) {
  return {{"x", position.x}, {"y", position.y}};
}

nlohmann::json monitor_json(const std::optional<MonitorInfo>& monitor) {
  if (!monitor) return nullptr;
  nlohmann::json name = nullptr;
  // An empty name stays null, so a page can tell an unnamed monitor from a named one.
  if (!monitor->name.empty()) name = monitor->name;
  return {{"name", std::move(name)},
          {"size", size_json(monitor->size)},
          {"position", position_json(monitor->position)},
          {"scale_factor", monitor->scale_factor}};
}

}  // namespace orvexa::host
