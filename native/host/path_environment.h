#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvexa::host {

// The user's base folders, as the desktop names them (XDG base directories on Linux). A folder
// the system does not tell is "".
struct PathEnvironment {
  std::string home;
  std::string config_home;  // settings
  std::string data_home;    // data that should last
  std::string cache_home;   // data that may be thrown away
  std::string temp;
  std::string current_directory;
};

// Read once from the process's environment, with the XDG defaults for unset or relative values.
PathEnvironment current_path_environment();

// The folder of a directory kind, or nothing for an unknown kind or a folder the system does
// not tell. Kinds: "home", "config", "data", "local_data", "cache", "temp", and "app_config",
// "app_data", "app_local_data", "app_cache", "app_log", which are the application's own
// folders named by `identifier` inside the first ones.
std::optional<std::string> directory_of_kind(std::string_view kind,
                                             const PathEnvironment& environment,
                                             std::string_view identifier);

}  // namespace orvexa::host
