#include "platform/network_watch_linux.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <cstdint>
#include <initializer_list>

namespace orvexa::platform {
namespace {

// A socket pair stands in for the route socket: the watch reads one end, the test writes
// netlink messages into the other, each send one batch.
struct SocketPair {
  UniqueFd watched;
  UniqueFd peer;
};

SocketPair socket_pair() {
  int fds[2] = {-1, -1};
  EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds), 0);
  return {UniqueFd(fds[0]), UniqueFd(fds[1])};
}

void send_batch(int fd, std::initializer_list<std::uint16_t> types) {
  std::vector<nlmsghdr> batch;
  for (std::uint16_t type : types) {
    batch.push_back(nlmsghdr{.nlmsg_len = sizeof(nlmsghdr),
                             .nlmsg_type = type,
                             .nlmsg_flags = 0,
                             .nlmsg_seq = 0,
                             .nlmsg_pid = 0});
  }
  ASSERT_EQ(::send(fd, batch.data(), batch.size() * sizeof(nlmsghdr), MSG_NOSIGNAL),
            static_cast<ssize_t>(batch.size() * sizeof(nlmsghdr)));
}

// Runs the default main context while it has something to do, at most `limit` times; gives how
// many times it did something.
int dispatch_ready(int limit) {
  int dispatched = 0;
  while (dispatched < limit && g_main_context_iteration(nullptr, FALSE)) ++dispatched;
  return dispatched;
}

TEST(RouteSocketWatch, TellsEachBatchThatHoldsAChangeOnceAndNothingElse) {
  SocketPair pair = socket_pair();
  int changes = 0;
  auto watch =
      watch_route_socket(NetworkChangeSocket::adopt(std::move(pair.watched)), [&] { ++changes; });
  send_batch(pair.peer.get(), {RTM_NEWADDR});
  dispatch_ready(10);
  EXPECT_EQ(changes, 1);

  // A neighbour entry is no change to the list.
  send_batch(pair.peer.get(), {RTM_NEWNEIGH});
  dispatch_ready(10);
  EXPECT_EQ(changes, 1);

  // Two batches waiting when the loop wakes are drained together: one call.
  send_batch(pair.peer.get(), {RTM_NEWLINK, RTM_NEWADDR});
  send_batch(pair.peer.get(), {RTM_DELROUTE});
  dispatch_ready(10);
  EXPECT_EQ(changes, 2);

  // A stopped watch leaves nothing behind on the loop, though its socket has news waiting.
  send_batch(pair.peer.get(), {RTM_DELADDR});
  watch.reset();
  EXPECT_EQ(dispatch_ready(10), 0);
  EXPECT_EQ(changes, 2);
}

TEST(RouteSocketWatch, ASocketWhoseOtherEndWentEndsTheWatchWithOneLineInsteadOfSpinning) {
  SocketPair pair = socket_pair();
  int changes = 0;
  auto watch =
      watch_route_socket(NetworkChangeSocket::adopt(std::move(pair.watched)), [&] { ++changes; });
  pair.peer.reset();
  testing::internal::CaptureStderr();
  const int dispatched = dispatch_ready(1000);
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_LE(dispatched, 2) << "the loop kept waking for the broken socket";
  EXPECT_EQ(told, "network changes are no longer followed: the route socket was closed\n");
  EXPECT_EQ(changes, 0);
  watch.reset();  // its source is already gone: stopping it now must not remove another's
}

}  // namespace
}  // namespace orvexa::platform
