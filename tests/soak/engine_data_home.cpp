#include "engine_data_home.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace orvexa::soak {

Result<EngineDataHome, std::string> EngineDataHome::make() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvexa-soak-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    return Result<EngineDataHome, std::string>::failure("cannot make a temporary data folder: " +
                                                        std::string(std::strerror(errno)));
  }
  setenv("XDG_DATA_HOME", (pattern + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (pattern + "/cache").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
  return Result<EngineDataHome, std::string>::success(EngineDataHome(pattern));
}

EngineDataHome::EngineDataHome(EngineDataHome&& other) noexcept
    : path_(std::exchange(other.path_, {})) {}

EngineDataHome::~EngineDataHome() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace orvexa::soak
