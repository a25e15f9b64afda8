// The Windows backend's page event relay with the program's window and the network watch, the
// system's notifications played through the watch's seam from other threads.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fake_network_notifications.h"
#include "host/win/main_window.h"
#include "host/win/page_event_relay.h"
#include "message_pump_win.h"
#include "platform/network_watch_win.h"
#include "platform/system_message.h"
#include "shell/configuration.h"
#include "shell/window_icon.h"

namespace orvexa::testing {
namespace {

using host::BurstTiming;
using host::ChangeWatch;
using host::PageEventSource;
using host::win::MainWindow;
using host::win::PageEventRelay;
using host::win::PageEventWindow;
using Clock = std::chrono::steady_clock;

class FakeWatch final : public ChangeWatch {
 public:
  explicit FakeWatch(std::unique_ptr<platform::NetworkWatch> watch) : watch_(std::move(watch)) {}

 private:
  std::unique_ptr<platform::NetworkWatch> watch_;
};

// A source watching the network through the fake's notifications.
PageEventSource network_source(std::string event, BurstTiming timing = {}) {
  using Started = Result<std::unique_ptr<ChangeWatch>, std::string>;
  return {.event = std::move(event),
          .start = [](std::function<void()> changed) -> Started {
            auto watch = platform::watch_network(std::move(changed), fake_notify_functions());
            if (!watch) return Started::failure(std::move(watch).error());
            return Started::success(std::make_unique<FakeWatch>(std::move(watch).value()));
          },
          .timing = timing};
}

// Standard error, taken into a file while the object lives.
class CapturedStandardError {
 public:
  CapturedStandardError() {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    path_ = std::wstring(folder) + L"orvexa-relay-stderr-" + std::to_wstring(GetCurrentProcessId());
    file_ = CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    saved_ = GetStdHandle(STD_ERROR_HANDLE);
    SetStdHandle(STD_ERROR_HANDLE, file_);
  }
  ~CapturedStandardError() {
    SetStdHandle(STD_ERROR_HANDLE, saved_);
    CloseHandle(file_);
    DeleteFileW(path_.c_str());
  }
  std::string text() const {
    std::ifstream file(std::filesystem::path(path_), std::ios::binary);
    std::ostringstream all;
    all << file.rdbuf();
    return all.str();
  }

 private:
  std::wstring path_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
  HANDLE saved_ = nullptr;
};

// The program's window, wired as the application wires it: closing stops the relay first, and
// being minimised or shown again is told to it. A second page without a window of its own is
// always shown.
class PageEventRelayTest : public ::testing::Test {
 protected:
  static constexpr auto quiet = std::chrono::milliseconds(500);

  void SetUp() override {
    MSG left{};
    while (PeekMessageW(&left, nullptr, 0, 0, PM_REMOVE)) {
    }
    reset_fake_notifications();
    host::win::MainWindowEvents events{.content_resized = {},
                                       .closing =
                                           [this] {
                                             if (relay_) relay_->stop();
                                           },
                                       .focused = {},
                                       .moved = {},
                                       .shown_changed =
                                           [this](bool shown) {
                                             if (relay_) relay_->set_shown(0, shown);
                                           },
                                       .theme_changed = {}};
    auto created =
        MainWindow::create(shell::main_window_config(), shell::window_icon(), std::move(events));
    ASSERT_TRUE(created) << created.error();
    window_ = std::move(created).value();
    window_->show();
  }

  void TearDown() override {
    relay_.reset();
    window_.reset();
    reset_fake_notifications();
  }

  void start(std::vector<PageEventSource> sources) {
    std::vector<PageEventWindow> pages = {
        {.send = [this](const std::string& event) { sent_.push_back(event); }, .shown = true},
        {.send = [this](const std::string& event) { sent_elsewhere_.push_back(event); },
         .shown = true}};
    relay_ = PageEventRelay::start(std::move(sources), std::move(pages),
                                   [this](unsigned delay, std::function<void()> task) {
                                     window_->post_after(delay, std::move(task));
                                   });
  }

  // Changes for about `ms`, a batch of every kind each few milliseconds; gives the last one's time.
  static Clock::time_point burst(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    Clock::time_point last;
    int round = 0;
    do {
      notify_from_another_thread(static_cast<NotifyKind>(round++ % 3), 20);
      last = Clock::now();
      pump_for(15);
    } while (Clock::now() < end);
    return last;
  }

  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<PageEventRelay> relay_;
  std::vector<std::string> sent_;
  std::vector<std::string> sent_elsewhere_;
};

TEST_F(PageEventRelayTest, ABurstOfNotificationsIsOneEventForEachPageOnceTheChangesAreQuiet) {
  start({network_source("network-changed")});
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    const Clock::time_point last = burst(300);
    ASSERT_TRUE(pump_until([&] { return sent_.size() == static_cast<std::size_t>(round); }, 5000))
        << "no event after the burst";
    EXPECT_GE(Clock::now() - last, quiet - std::chrono::milliseconds(20)) << "sent before quiet";
    pump_for(800);
    EXPECT_EQ(sent_, std::vector<std::string>(round, "network-changed"));
    EXPECT_EQ(sent_elsewhere_, sent_);
  }
}

// A minimised window's page hears nothing; shown again, it hears once of all it missed, while
// the other page heard each burst.
TEST_F(PageEventRelayTest, AMinimisedWindowsPageGetsTheEventOnceWhenItIsShownAgain) {
  start({network_source("network-changed")});
  ShowWindow(window_->handle(), SW_MINIMIZE);
  for (int round = 1; round <= 2; ++round) {
    burst(100);
    ASSERT_TRUE(pump_until(
        [&] { return sent_elsewhere_.size() == static_cast<std::size_t>(round); }, 5000));
  }
  EXPECT_TRUE(sent_.empty());
  ShowWindow(window_->handle(), SW_RESTORE);
  pump_for(300);
  EXPECT_EQ(sent_, std::vector<std::string>{"network-changed"});
}

// Closing stops the relay before the window is destroyed: every registration is cancelled
// while the window exists, each with a callback in flight (the reference's case of a
// notification during the cancel), and a burst that was pending is never sent.
TEST_F(PageEventRelayTest, ClosingCancelsEveryRegistrationBeforeTheWindowIsDestroyed) {
  start({network_source("network-changed")});
  watch_window(window_->handle());
  burst(50);
  notify_while_cancelling(150);
  SendMessageW(window_->handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window_->handle()));
  const auto records = notify_records();
  ASSERT_EQ(records.size(), 3u);
  for (const NotifyRecord& record : records) {
    EXPECT_TRUE(record.cancelled);
    EXPECT_TRUE(record.window_alive_at_cancel) << "cancelled after the window was destroyed";
  }
  EXPECT_EQ(callbacks_during_cancel(), 3);
  EXPECT_TRUE(notify_violations().empty()) << notify_violations().front();
  pump_for(1000);
  EXPECT_TRUE(sent_.empty());
  EXPECT_TRUE(sent_elsewhere_.empty());
}

// A watch the system refuses is one line on standard error; the other source goes on.
TEST_F(PageEventRelayTest, AWatchThatCannotStartIsOneLineOnStandardErrorAndTheRestGoesOn) {
  CapturedStandardError error;
  refuse_registration(NotifyKind::routes, ERROR_NOT_SUPPORTED);
  start({network_source("network-changed"), network_source("other-changed")});
  EXPECT_EQ(error.text(), "\"network-changed\" is not followed: NotifyRouteChange2: " +
                              platform::system_message(ERROR_NOT_SUPPORTED) + " (os error 50)\n");
  EXPECT_EQ(live_registrations(), 3u) << "the refused watch's registrations were kept";
  burst(50);
  ASSERT_TRUE(pump_until([&] { return !sent_.empty(); }, 5000));
  pump_for(800);
  EXPECT_EQ(sent_, std::vector<std::string>{"other-changed"});
}

}  // namespace
}  // namespace orvexa::testing
