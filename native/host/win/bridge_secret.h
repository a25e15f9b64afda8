#pragma once

#include <string>

#include "common/result.h"

namespace orvexa::host::win {

// A fresh secret for one launch's command bridge: 32 random bytes from the system's generator,
// as 64 lower-case hex digits. The page gets it in the injected bridge script only.
struct BridgeSecret {
  std::string hex;
};
Result<BridgeSecret, std::string> make_bridge_secret();

}  // namespace orvexa::host::win
