#include "shell/permission_grant.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvexa::shell {

namespace {

struct GroupGrant {
  std::string_view group;
  std::vector<std::string_view> commands;
};

// The commands the host's default sets and the opener's default set bring with them. The app
// group's host_version is this host's counterpart of the command reporting its own version.
const std::vector<GroupGrant> kGrantedCommands = {
    {"app",
     {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "version",
      "host_version"}},
    {"event", {"emit", "emit_to", "listen", "unlisten"}},
    {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
    {"menu",
     {"append",
      "create_default",
      "get",
      "insert",
      "is_checked",
      "is_enabled",
      "items",
      "new",
      "popup",
      "prepend",
      "remove",
      "remove_at",
      "set_accelerator",
      "set_as_app_menu",
      "set_as_help_menu_for_nsapp",
      "set_as_window_menu",
      "set_as_windows_menu_for_nsapp",
      "set_checked",
      "set_enabled",
      "set_icon",
      "set_text",
      "text"}},
    {"path",
     {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
      "resolve_directory"}},
    {"resources", {"close"}},
    {"tray",
     {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
      "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip",
      "set_visible"}},
    {"webview",
     {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
    {"window",
     {"available_monitors",
      "current_monitor",
      "cursor_position",
      "get_all_windows",
      "inner_position",
      "inner_size",
      "internal_toggle_maximize",
      "is_always_on_top",
      "is_closable",
      "is_decorated",
      "is_enabled",
      "is_focused",
      "is_fullscreen",
      "is_maximizable",
      "is_maximized",
      "is_minimizable",
      "is_minimized",
      "is_resizable",
      "is_visible",
      "monitor_from_point",
      "outer_position",
      "outer_size",
      "primary_monitor",
      "scale_factor",
      "theme",
      "title"}},
    {"opener", {"open_url", "reveal_item_in_dir"}},
};

}  // namespace

host::PermissionTable application_permission_table() {
  host::CommandGrant main_window_locally;
  main_window_locally.origin = host::CommandGrant::Origin::local;
  main_window_locally.window_patterns = {"main"};

  host::PermissionTable table;
  for (const GroupGrant& group : kGrantedCommands) {
    for (const std::string_view command : group.commands) {
      const std::string key = "plugin:" + std::string(group.group) + "|" + std::string(command);
      table.allowed[key] = {main_window_locally};
    }
  }
  table.opener_url_scope.allow = {"mailto:*", "tel:*", "http://*", "https://*"};
  table.app_commands_have_permissions = false;
  return table;
}

}  // namespace orvexa::shell
