/*
 * Turns a directory kind into a folder text: the plain kinds return a field of the environment,
 * and the application's kinds add the identifier to one. An empty field or an unknown kind gives
 * nothing. This is text work only, so a returned folder need not exist.
 */
#include <utility>

#include "host/groups/path_environment.h"
#include "host/groups/path_text.h"

namespace orvexa::host {

namespace {

// Without the check, an empty base would give a path at the root, such as "/com.orvexa.app". One
// separator is put in whatever the base ends with.
std::optional<std::string> inside(const std::string& base, std::string_view name) {
  if (base.empty() || name.empty()) return std::nullopt;
  return base + native_path::separator + std::string(name);
}

std::optional<std::string> known(const std::string& folder) {
  if (folder.empty()) return std::nullopt;
  return folder;
}

}  // namespace

std::optional<std::string> directory_of_kind(std::string_view kind,
                                             const PathEnvironment& environment,
                                             std::string_view identifier) {
  if (kind == "home") return known(environment.home);
  if (kind == "config") return known(environment.config_home);
  if (kind == "data") return known(environment.data_home);
  if (kind == "local_data") return known(environment.local_data_home);
  if (kind == "cache") return known(environment.cache_home);
  if (kind == "temp") return known(environment.temp);
  if (kind == "app_config") return inside(environment.config_home, identifier);
  if (kind == "app_data") return inside(environment.data_home, identifier);
  if (kind == "app_local_data") return inside(environment.local_data_home, identifier);
  if (kind == "app_cache") return inside(environment.cache_home, identifier);
  if (kind == "app_log") {
    auto app_local_data = inside(environment.local_data_home, identifier);
    // The first step may have given nothing, so it must be checked before it is dereferenced.
    return app_local_data ? inside(*app_local_data, "logs") : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace orvexa::host
