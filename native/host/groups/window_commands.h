#pragma once

#include <memory>

#include "host/plugin.h"
#include "host/groups/window_state.h"

namespace orvexa::host {

// The built-in "window" group: the queries, answered from `state`. A command acts on the
// calling window unless its arguments name another by `label`. Answers:
//   title -> string; inner_size, outer_size -> {width, height}; inner_position,
//   outer_position, cursor_position -> {x, y}; scale_factor -> number; is_always_on_top,
//   is_closable, is_decorated, is_enabled, is_focused, is_fullscreen, is_maximizable,
//   is_maximized, is_minimizable, is_minimized, is_resizable, is_visible -> bool;
//   theme -> "light" | "dark"; get_all_windows -> [label]; available_monitors -> [monitor];
//   current_monitor, primary_monitor, monitor_from_point {x, y} -> monitor or null.
// Commands that would change a window are not offered.
PluginCommandHandler window_commands(std::shared_ptr<const WindowState> state);

}  // namespace orvexa::host
