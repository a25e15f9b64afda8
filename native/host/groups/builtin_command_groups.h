#pragma once

#include <memory>

#include "host/call/command_router.h"
#include "host/host_app.h"
#include "host/groups/window_state.h"

namespace orvexa::host {

// The host's built-in command groups that this host offers, by group name: "app", "path",
// "window" and "webview". The other granted groups (event, image, menu, resources, tray) have
// no handler, so their commands are answered as not found.
PluginHandlers builtin_command_groups(const AppIdentity& identity,
                                      std::shared_ptr<const WindowState> windows);

}  // namespace orvexa::host
