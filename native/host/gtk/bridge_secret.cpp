#include "host/gtk/bridge_secret.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace orvexa::host::gtk {

Result<BridgeSecret, std::string> make_bridge_secret() {
  std::array<unsigned char, 32> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Result<BridgeSecret, std::string>::failure(
          std::string("cannot read random bytes for the command bridge: ") + std::strerror(errno));
    }
    filled += static_cast<std::size_t>(got);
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

}  // namespace orvexa::host::gtk
