#include "host/win/bridge_secret.h"

// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on

#include <array>

#include "host/bridge_secret_text.h"

namespace orvexa::host::win {

Result<BridgeSecret, std::string> make_bridge_secret() {
  std::array<unsigned char, 32> bytes{};
  const NTSTATUS status = BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                                          BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  if (status < 0) {
    return Result<BridgeSecret, std::string>::failure(
        "cannot read random bytes for the command bridge (status " + std::to_string(status) + ")");
  }
  return Result<BridgeSecret, std::string>::success(BridgeSecret{secret_hex(bytes)});
}

}  // namespace orvexa::host::win
