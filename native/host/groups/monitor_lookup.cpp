/*
 * Searches a list of monitors by point, by window centre or by primary mark, and returns a copy of
 * the first match or nothing.
 */
#include "host/groups/monitor_lookup.h"

namespace orvexa::host {

std::optional<MonitorInfo> monitor_at(const std::vector<MonitorInfo>& monitors, double x,
                                      double y) {
  for (const MonitorInfo& monitor : monitors) {
    const double left = monitor.position.x;
    const double top = monitor.position.y;
    // The right and bottom edges are outside: with a monitor 1920 wide at 0, x = 1920 belongs to a
    // neighbour that starts there.
    if (x >= left && x < left + monitor.size.width && y >= top && y < top + monitor.size.height) {
      return monitor;
    }
  }
  return std::nullopt;
}

std::optional<MonitorInfo> monitor_of_window(const std::vector<MonitorInfo>& monitors,
                                             const WindowFacts& window) {
  // Dividing by 2.0 keeps the half: 1001 wide at 0 gives 500.5.
  const double centre_x = window.outer_position.x + window.outer_size.width / 2.0;
  const double centre_y = window.outer_position.y + window.outer_size.height / 2.0;
  return monitor_at(monitors, centre_x, centre_y);
}

std::optional<MonitorInfo> primary_monitor(const std::vector<MonitorInfo>& monitors) {
  for (const MonitorInfo& monitor : monitors) {
    if (monitor.is_primary) return monitor;
  }
  return std::nullopt;
}

}  // namespace orvexa::host
