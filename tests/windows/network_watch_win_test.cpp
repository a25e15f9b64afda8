// The Windows network watch through its seam: the system's notifications played by a fake that
// calls back from threads of its own and cancels as Microsoft's reference documents.
#include "platform/network_watch_win.h"

#include <gtest/gtest.h>

#include <memory>

#include "fake_network_notifications.h"
#include "message_pump_win.h"
#include "platform/system_message.h"

namespace orvexa::testing {
namespace {

using platform::NetworkWatch;

// Message-only windows of the watch's class that this process has left.
int watch_windows_left() {
  int left = 0;
  for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, L"OrvexaNetworkWatch", nullptr);
       window != nullptr;
       window = FindWindowExW(HWND_MESSAGE, window, L"OrvexaNetworkWatch", nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == GetCurrentProcessId()) ++left;
  }
  return left;
}

class NetworkWatchTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_fake_notifications(); }
  void TearDown() override {
    watch_.reset();
    reset_fake_notifications();
  }

  void start() {
    auto watch = platform::watch_network(
        [this] {
          ++changed_;
          changed_on_ = GetCurrentThreadId();
        },
        fake_notify_functions());
    ASSERT_TRUE(watch) << watch.error();
    watch_ = std::move(watch).value();
  }

  std::unique_ptr<NetworkWatch> watch_;
  int changed_ = 0;
  DWORD changed_on_ = 0;
};

TEST_F(NetworkWatchTest, RegistersForInterfacesAddressesAndRoutesOfBothFamiliesWithNoFirstCall) {
  start();
  const auto records = notify_records();
  ASSERT_EQ(records.size(), 3u);
  for (std::size_t at = 0; at < records.size(); ++at) {
    EXPECT_EQ(records[at].kind, static_cast<NotifyKind>(at));
    EXPECT_EQ(records[at].family, AF_UNSPEC);
    EXPECT_FALSE(records[at].initial_notification);
  }
  EXPECT_EQ(live_registrations(), 3u);
  pump_for(100);
  EXPECT_EQ(changed_, 0) << "changed without a notification";
}

// The system calls back on its pool; `changed` runs on the loop's thread, once for all the
// notifications that came before the loop got to it, and again for the next ones.
TEST_F(NetworkWatchTest, NotificationsOnOtherThreadsRunChangedOnTheLoopsThreadOncePerBatch) {
  start();
  for (NotifyKind kind : {NotifyKind::interfaces, NotifyKind::addresses, NotifyKind::routes}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const int before = changed_;
    notify_from_another_thread(kind, 50);
    ASSERT_TRUE(pump_until([&] { return changed_ > before; }, 5000)) << "never reached the loop";
    pump_for(100);
    EXPECT_EQ(changed_, before + 1) << "50 notifications before the loop ran are one batch";
    EXPECT_EQ(changed_on_, GetCurrentThreadId());
  }
  notify_from_another_thread(NotifyKind::routes, 1);
  notify_from_another_thread(NotifyKind::addresses, 1);
  ASSERT_TRUE(pump_until([&] { return changed_ == 4; }, 5000));
}

// The reference: CancelMibChangeNotify2 must not be called from the callback's own thread, nor
// while holding what a callback waits for. Here a callback of each registration is running as
// the watch is destroyed, and a batch is already posted: the cancels wait for the callbacks,
// the window goes after them, and `changed` never runs again.
TEST_F(NetworkWatchTest,
       DestroyingCancelsEveryRegistrationWithCallbacksInFlightAndNothingRunsAfter) {
  start();
  notify_from_another_thread(NotifyKind::interfaces, 3);
  notify_while_cancelling(150);
  watch_.reset();
  EXPECT_EQ(live_registrations(), 0u);
  EXPECT_EQ(callbacks_during_cancel(), 3) << "each cancel waited for its callback in flight";
  EXPECT_TRUE(notify_violations().empty()) << notify_violations().front();
  EXPECT_EQ(watch_windows_left(), 0);
  pump_for(300);
  EXPECT_EQ(changed_, 0) << "changed ran after the watch was destroyed";
}

// A registration the system refuses fails the start with the system's reason, and those made
// before it are cancelled.
TEST_F(NetworkWatchTest, ARefusedRegistrationFailsWithTheSystemsReasonAndCancelsTheOthers) {
  struct Case {
    NotifyKind kind;
    DWORD code;
    const char* function;
  };
  const Case cases[] = {
      {NotifyKind::interfaces, ERROR_NOT_SUPPORTED, "NotifyIpInterfaceChange"},
      {NotifyKind::addresses, ERROR_ACCESS_DENIED, "NotifyUnicastIpAddressChange"},
      {NotifyKind::routes, ERROR_NOT_ENOUGH_MEMORY, "NotifyRouteChange2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    reset_fake_notifications();
    refuse_registration(c.kind, c.code);
    auto watch = platform::watch_network([this] { ++changed_; }, fake_notify_functions());
    ASSERT_FALSE(watch);
    const std::string& why = watch.error();
    EXPECT_NE(why.find(c.function), std::string::npos) << why;
    EXPECT_NE(why.find(platform::system_message(static_cast<int>(c.code))), std::string::npos)
        << why;
    EXPECT_NE(why.find("(os error " + std::to_string(c.code) + ")"), std::string::npos) << why;
    EXPECT_EQ(notify_records().size(), static_cast<std::size_t>(c.kind));
    EXPECT_EQ(live_registrations(), 0u);
    EXPECT_EQ(watch_windows_left(), 0);
  }
}

}  // namespace
}  // namespace orvexa::testing
