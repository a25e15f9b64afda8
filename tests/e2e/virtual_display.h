#pragma once

#include <sys/types.h>

#include <string>

#include "common/result.h"

namespace orvexa::e2e {

// An X server of the test's own (Xvfb on a display number it picks itself), so windows never
// reach the user's desktop and parallel test programs never share one. Stopped on destruction.
class VirtualDisplay {
 public:
  static Result<VirtualDisplay, std::string> start();
  VirtualDisplay(VirtualDisplay&& other) noexcept;
  VirtualDisplay& operator=(VirtualDisplay&&) = delete;
  VirtualDisplay(const VirtualDisplay&) = delete;
  ~VirtualDisplay();

  const std::string& name() const { return name_; }  // ":N", the value for DISPLAY

 private:
  VirtualDisplay(pid_t server, std::string name) : server_(server), name_(std::move(name)) {}
  pid_t server_ = -1;
  std::string name_;
};

}  // namespace orvexa::e2e
