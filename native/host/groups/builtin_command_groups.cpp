/*
 * Builds the table from group name to command handler, giving each group the part of the identity,
 * or the shared window state, that it works on.
 */
#include "host/groups/builtin_command_groups.h"

#include "host/groups/app_commands.h"
#include "host/groups/path_commands.h"
#include "host/groups/path_environment.h"
#include "host/groups/webview_commands.h"
#include "host/groups/window_commands.h"

namespace orvexa::host {

PluginHandlers builtin_command_groups(const AppIdentity& identity,
                                      std::shared_ptr<const WindowState> windows) {
  PluginHandlers groups;
  groups["app"] = app_commands(identity);
  groups["path"] = path_commands(identity.identifier, current_path_environment());
  groups["window"] = window_commands(windows);
  // Moving the pointer is right only in its last use, so window_commands has to come before this
  // line.
  groups["webview"] = webview_commands(std::move(windows));
  return groups;
}

}  // namespace orvexa::host
