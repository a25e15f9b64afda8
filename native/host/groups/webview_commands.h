#pragma once

#include <memory>

#include "host/plugin.h"
#include "host/groups/window_state.h"

namespace orvexa::host {

// The built-in "webview" group, answered from `state`: get_all_webviews ->
// [{label, window_label}]; webview_position -> {x, y} and webview_size -> {width, height} of
// the calling web view, or of the one its arguments name by `label`. Commands that would
// create, change or close a web view, and the developer tools, are not offered.
PluginCommandHandler webview_commands(std::shared_ptr<const WindowState> state);

}  // namespace orvexa::host
