#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/executable_directory.h"
#include "platform/system_message.h"

namespace orvexa::platform {

Result<std::string, ProcessFailure> executable_directory() {
  // readlink does not say whether the path was cut short; grow the buffer until it fits.
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) {
      const int code = errno;
      return Result<std::string, ProcessFailure>::failure({code, system_message(code)});
    }
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.rfind('/');
  const bool at_root = slash == std::string::npos || slash == 0;
  return Result<std::string, ProcessFailure>::success(at_root ? std::string(1, '/')
                                                              : path.substr(0, slash));
}

}  // namespace orvexa::platform
