#pragma once

#include <string>

#include "host/host_app.h"

// The program's fixed configuration, compiled in: nothing is read at run time.
namespace orvexa::shell {

struct SemanticVersion {
  int major = 0;
  int minor = 0;
  int patch = 0;
};

struct PackageInfo {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string package_name;
};

host::AppIdentity app_identity();
host::WindowConfig main_window_config();
PackageInfo package_info();

}  // namespace orvexa::shell
