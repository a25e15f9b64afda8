#pragma once

#include <string>

#include "common/result.h"

namespace orvexa::soak {

// A fresh temporary folder for the web engine's data, cache and configuration, set as
// XDG_DATA_HOME, XDG_CACHE_HOME and XDG_CONFIG_HOME; removed with everything in it on
// destruction, so the run leaves nothing in the user's folders.
class EngineDataHome {
 public:
  static Result<EngineDataHome, std::string> make();
  EngineDataHome(EngineDataHome&& other) noexcept;
  EngineDataHome& operator=(EngineDataHome&&) = delete;
  EngineDataHome(const EngineDataHome&) = delete;
  ~EngineDataHome();

  const std::string& path() const { return path_; }

 private:
  explicit EngineDataHome(std::string path) : path_(std::move(path)) {}
  std::string path_;  // empty once moved from
};

}  // namespace orvexa::soak
