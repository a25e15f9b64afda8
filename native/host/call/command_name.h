#pragma once

#include <string_view>

namespace orvexa::host {

// A call's full name split by kind. "plugin:window|title" is a plug-in command of the group
// "window" named "title"; any name without the "plugin:" prefix is an application command.
struct CommandName {
  bool is_plugin = false;
  std::string_view group;    // plug-in commands only: between "plugin:" and the first "|"
  std::string_view command;  // plug-in: after that "|"; application: the full name
};

// The views point into `full_name`. A plug-in name without "|" has the whole rest as its group
// and an empty command name.
CommandName split_command_name(std::string_view full_name);

}  // namespace orvexa::host
