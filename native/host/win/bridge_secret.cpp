#include "host/win/bridge_secret.h"

// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on

#include <array>

namespace orvexa::host::win {

Result<BridgeSecret, std::string> make_bridge_secret() {
  std::array<unsigned char, 32> bytes{};
  const NTSTATUS status = BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                                          BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  if (status < 0) {
    return Result<BridgeSecret, std::string>::failure(
        "cannot read random bytes for the command bridge (status " + std::to_string(status) + ")");
  }
  static constexpr char digits[] = "0123456789abcdef";
  std::string secret;
  secret.reserve(bytes.size() * 2);
  for (const unsigned char byte : bytes) {
    secret.push_back(digits[byte >> 4]);
    secret.push_back(digits[byte & 0x0f]);
  }
  return Result<BridgeSecret, std::string>::success(BridgeSecret{std::move(secret)});
}

}  // namespace orvexa::host::win
