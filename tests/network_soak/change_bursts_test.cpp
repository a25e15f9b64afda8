#include "change_bursts.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace orvexa::network_soak {
namespace {

constexpr int kSkipped = 77;

// Runs in a child in a network namespace of its own, on a veth pair as network_soak.sh makes
// one: each step that goes wrong is the exit status.
int bursts_in_a_namespace_of_its_own() {
  if (::unshare(CLONE_NEWNET) != 0) return kSkipped;
  if (std::system("ip link add d0 type veth peer name d1 2>/dev/null && ip link set d0 up && "
                  "ip link set d1 up") != 0) {
    return kSkipped;
  }
  // An independent count of the same notifications, open before the first change.
  auto witness = NotificationListener::open();
  auto bursts = ChangeBursts::open("d0");
  if (!witness || !bursts) return 2;
  auto made = bursts.value().burst(300, false);
  if (!made || made.value() < 300) return 3;
  if (witness.value().drain() != made.value()) return 4;
  // Dripped over 30 slices 100 ms apart: about 3 s, and as many notifications.
  const auto start = std::chrono::steady_clock::now();
  auto dripped = bursts.value().burst(300, true);
  const auto took = std::chrono::steady_clock::now() - start;
  if (!dripped || dripped.value() < 300) return 5;
  if (took < std::chrono::milliseconds(2900)) return 6;
  if (witness.value().drain() != dripped.value()) return 7;
  // The last change: one address that is there afterwards; a second time the kernel refuses.
  const std::uint32_t last = (10u << 24) | (99u << 16) | 1u;
  if (!bursts.value().add(last)) return 8;
  if (std::system("ip -4 addr show dev d0 | grep -q 'inet 10.99.0.1/32'") != 0) return 9;
  if (bursts.value().add(last)) return 10;
  return witness.value().overflows() == 0 && bursts.value().overflows() == 0 ? 0 : 11;
}

// The soak's changes for real: a burst brings at least the notifications asked for, and exactly
// as many as another listener hears; a dripped burst takes its 3 s; the last address is added
// once and refused when it is there already.
TEST(ChangeBursts, CountWhatAnotherListenerHearsAndDripOverThreeSeconds) {
  if (::geteuid() != 0) GTEST_SKIP() << "a network namespace of the test's own needs root";
  if (std::system("command -v ip >/dev/null") != 0) GTEST_SKIP() << "iproute2 is not installed";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(bursts_in_a_namespace_of_its_own());
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kSkipped) GTEST_SKIP() << "no network namespace or veth pair here";
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "2: cannot open, 3: a burst short of its count, 4: another listener heard otherwise, "
         "5: a dripped burst short, 6: it took under 2.9 s, 7: heard otherwise, 8: the last "
         "address not added, 9: not on the interface, 10: added twice, 11: a queue overflowed";
}

}  // namespace
}  // namespace orvexa::network_soak
