#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvexa::host {

// The user's base folders, as the desktop names them: the XDG base directories on Linux, the
// known folders on Windows (the profile, Roaming and Local application data). A folder the
// system does not tell is "".
struct PathEnvironment {
  std::string home;
  std::string config_home;      // settings (Roaming on Windows)
  std::string data_home;        // data that should last (Roaming on Windows)
  std::string local_data_home;  // data that stays on this machine (Local on Windows)
  std::string cache_home;       // data that may be thrown away (Local on Windows)
  std::string temp;
  std::string current_directory;
};

// Read once from the system: on Linux from the process's environment, with the XDG defaults for
// unset or relative values, the local data folder being the data folder; on Windows from the
// known-folder API, the temporary folder (without its trailing separator) and the current
// directory.
PathEnvironment current_path_environment();

// The folder of a directory kind, or nothing for an unknown kind or a folder the system does
// not tell. Kinds: "home", "config", "data", "local_data", "cache", "temp", and "app_config",
// "app_data", "app_local_data", "app_cache", which are the application's own folders named by
// `identifier` inside the first ones, and "app_log", the "logs" folder in "app_local_data".
// Joined with the system's separator.
std::optional<std::string> directory_of_kind(std::string_view kind,
                                             const PathEnvironment& environment,
                                             std::string_view identifier);

}  // namespace orvexa::host
