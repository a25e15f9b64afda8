#pragma once

#include <memory>
#include <string>
#include <variant>

#include "common/result.h"

namespace orvexa::host {

// Success, or the reason the system could not be asked to open something.
using OpenOutcome = Result<std::monostate, std::string>;

// Hands addresses and files to the desktop's default programs. The opener plug-in reaches
// the system only through this, so tests put a fake in its place.
class SystemOpener {
 public:
  virtual ~SystemOpener() = default;
  // Opens a web, mail or telephone address with the default browser, mail or phone program.
  virtual OpenOutcome open_url(const std::string& url) = 0;
  // Opens a file or folder with its default program.
  virtual OpenOutcome open_path(const std::string& path) = 0;
  // Shows the folder that holds `path` in the file manager.
  virtual OpenOutcome reveal_item_in_dir(const std::string& path) = 0;
};

// The platform's opener; it starts the desktop's own tools and does not wait for them.
std::shared_ptr<SystemOpener> system_opener();

}  // namespace orvexa::host
