/*
 * Collects the user's folders from environment variables, with the user database as a second
 * source for home. Home must be read first, because the defaults for config, data and cache are
 * built below it.
 */
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/groups/path_environment.h"

namespace orvexa::host {

namespace {

std::string absolute_variable(const char* name) {
  const char* value = std::getenv(name);
  // An empty value is refused too: its first character is the terminating null, not a slash.
  if (value == nullptr || value[0] != '/') return "";
  return value;
}

std::string home_folder() {
  std::string home = absolute_variable("HOME");
  if (!home.empty()) return home;
  // The texts in the entry point into this buffer, so the folder is copied into the returned
  // string while the buffer still exists.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return "";
}

// An XDG base directory: its variable when that holds an absolute path, else the default
// below the home folder.
std::string base_folder(const char* variable, const std::string& home, const char* fallback) {
  std::string folder = absolute_variable(variable);
  // Without a home the result stays empty; otherwise the default would become "/.config" at the
  // root.
  if (!folder.empty() || home.empty()) return folder;
  return home + "/" + fallback;
}

std::string current_directory() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    // ERANGE means the buffer is too small, so it doubles from 4096 bytes, with a last try at 2
    // MiB. Any other error gives "/" at once.
    if (errno != ERANGE || buffer.size() > (std::size_t{1} << 20)) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

}  // namespace

PathEnvironment current_path_environment() {
  PathEnvironment environment;
  environment.home = home_folder();
  environment.config_home = base_folder("XDG_CONFIG_HOME", environment.home, ".config");
  environment.data_home = base_folder("XDG_DATA_HOME", environment.home, ".local/share");
  environment.local_data_home = environment.data_home;
  environment.cache_home = base_folder("XDG_CACHE_HOME", environment.home, ".cache");
  environment.temp = absolute_variable("TMPDIR");
  if (environment.temp.empty()) environment.temp = "/tmp";
  environment.current_directory = current_directory();
  return environment;
}

}  // namespace orvexa::host
