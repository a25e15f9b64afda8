#include "host/gtk/bridge_secret.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "host/bridge_secret_text.h"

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
  return Result<BridgeSecret, std::string>::success(BridgeSecret{secret_hex(bytes)});
}

}  // namespace orvexa::host::gtk
