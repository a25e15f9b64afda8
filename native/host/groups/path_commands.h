#pragma once

#include <string>

#include "host/groups/path_environment.h"
#include "host/plugin.h"

namespace orvexa::host {

// The built-in "path" group over the system's path texts (see path_text.h). Arguments and answers:
//   basename {path, ext?}   dirname {path}   extname {path}   normalize {path}  -> string
//   is_absolute {path}                                                          -> bool
//   join {paths: [..]}   resolve {paths: [..]}                                  -> string
//   resolve_directory {directory: kind, path?} -> the kind's folder (see directory_of_kind),
//                                                 with `path` joined on when given
// Bad arguments or an unknown directory kind fail with a message string.
PluginCommandHandler path_commands(std::string identifier, PathEnvironment environment);

}  // namespace orvexa::host
