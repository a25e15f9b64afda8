#pragma once

#include <string>

#include "common/result.h"

namespace orvexa::host::gtk {

struct BridgeSecret {
  std::string hex;
};

// A fresh random token for one launch (64 hex digits from the kernel's random source). The
// injected bridge script carries it and every message must present it: frames other than the
// top one can reach the message handler but never see the token.
Result<BridgeSecret, std::string> make_bridge_secret();

}  // namespace orvexa::host::gtk
