#include "platform/network_change_socket_linux.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace orvexa::platform {
namespace {

constexpr int kSkipped = 77;

// Whether the socket has something to read within a second, and what draining it says.
int changed_within_a_second(NetworkChangeSocket& socket) {
  pollfd watched{.fd = socket.fd(), .events = POLLIN, .revents = 0};
  const bool readable = ::poll(&watched, 1, 1000) == 1;
  auto changed = socket.drain();
  if (!changed) return -1;
  return readable && changed.value() ? 1 : 0;
}

// Runs in a child in a network namespace of its own, so that the changes are its own: each step
// that goes wrong is the exit status.
int changes_in_a_namespace_of_its_own() {
  if (::unshare(CLONE_NEWNET) != 0) return kSkipped;
  auto socket = NetworkChangeSocket::open();
  if (!socket) return 2;
  if (changed_within_a_second(socket.value()) != 0) return 3;  // nothing has changed yet
  const char* steps[] = {
      "ip link set lo up",                           // a link
      "ip addr add 192.0.2.7/24 dev lo",             // an IPv4 address
      "ip addr add 2001:db8::7/64 dev lo nodad",     // an IPv6 address
      "ip route add 198.51.100.0/24 via 192.0.2.1",  // a route, as a gateway is
      "ip addr del 192.0.2.7/24 dev lo",             // an address taken away
  };
  int status = 10;
  for (const char* step : steps) {
    if (std::system((std::string(step) + " 2>/dev/null").c_str()) != 0) return kSkipped;
    if (changed_within_a_second(socket.value()) != 1) return status;
    ++status;
  }
  // Drained: quiet again until the next change.
  return changed_within_a_second(socket.value()) == 0 ? 0 : 20;
}

// The kernel's own notifications, for real: links, IPv4 and IPv6 addresses and routes that
// change in a network namespace reach the socket, each once the change is made, and a drained
// socket stays quiet.
TEST(NetworkChangeSocket, TellsLinkAddressAndRouteChangesAndIsQuietOtherwise) {
  if (::geteuid() != 0) GTEST_SKIP() << "a network namespace of the test's own needs root";
  if (std::system("command -v ip >/dev/null") != 0) GTEST_SKIP() << "iproute2 is not installed";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(changes_in_a_namespace_of_its_own());
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kSkipped) GTEST_SKIP() << "network namespaces are unavailable";
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "2: no socket, 3: a change before any was made, 10 + n: step n was not told, 20: not "
         "quiet after draining";
}

}  // namespace
}  // namespace orvexa::platform
