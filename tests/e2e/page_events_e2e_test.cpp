// The host's page events in the real engine: the bridge hands them to the page's listeners only
// when they come from the host, a burst of changes becomes one event that refreshes the page, a
// window that is not shown gets it when it is shown again, and a watch that cannot start is told
// once while the window goes on as before.
#include <gtk/gtk.h>

#include <memory>

#include "host/gtk/page_event_relay.h"
#include "host_session_test.h"
#include "main_loop.h"
#include "page_script.h"

namespace orvexa::e2e {
namespace {

using namespace std::chrono_literals;

// A watch the test drives: it keeps the host's `changed` and notes when it is stopped.
struct DrivenWatch {
  std::function<void()> changed;
  bool running = false;
};

class StoppableWatch final : public host::ChangeWatch {
 public:
  explicit StoppableWatch(std::shared_ptr<DrivenWatch> state) : state_(std::move(state)) {}
  ~StoppableWatch() override {
    state_->running = false;
    state_->changed = nullptr;
  }

 private:
  std::shared_ptr<DrivenWatch> state_;
};

constexpr host::BurstTiming test_timing{.quiet = 150ms, .bound = 400ms};

host::PageEventSource driven_source(const std::shared_ptr<DrivenWatch>& state,
                                    std::string event = "network-changed") {
  using StartResult = Result<std::unique_ptr<host::ChangeWatch>, std::string>;
  return {.event = std::move(event),
          .start = [state](std::function<void()> changed) -> StartResult {
            state->changed = std::move(changed);
            state->running = true;
            return StartResult::success(std::make_unique<StoppableWatch>(state));
          },
          .timing = test_timing};
}

class PageEventsTest : public HostSessionTest {
 protected:
  std::unique_ptr<host::gtk::PageEventRelay> start_relay(
      std::vector<host::PageEventSource> sources) {
    host::gtk::HostWindow window{.window = session_->window(), .view = view()};
    return host::gtk::PageEventRelay::start(std::move(sources), {window},
                                            session_->host().bridge_secret());
  }
};

TEST_F(PageEventsTest, ListenersHearTheHostsEventsAndNothingAPageScriptFakes) {
  ASSERT_TRUE(session_->reload_page());
  ASSERT_TRUE(run_page_script(view(), R"js(
    window.heard = [];
    window.stopProbe = window.__ORVEXA_HOST__.listen('probe', (name) => window.heard.push(name));
    // The delivering function can be neither replaced nor called without the secret.
    try { window.__orvexa_host_event__ = () => {}; } catch {}
    window.__orvexa_host_event__('0'.repeat(64), 'probe');
    window.__orvexa_host_event__(undefined, 'probe');)js"));

  host::gtk::send_page_event(view(), session_->host().bridge_secret(), "probe");
  host::gtk::send_page_event(view(), session_->host().bridge_secret(), "other");
  ASSERT_TRUE(wait_for_page(view(), "window.heard.length === 1"));
  run_loop_for(200ms);
  auto heard = run_page_script(view(), "return window.heard;");
  ASSERT_TRUE(heard) << heard.error();
  EXPECT_EQ(heard.value(), nlohmann::json::parse(R"(["probe"])"));

  ASSERT_TRUE(run_page_script(view(), "window.stopProbe();"));
  host::gtk::send_page_event(view(), session_->host().bridge_secret(), "probe");
  run_loop_for(300ms);
  heard = run_page_script(view(), "return window.heard.length;");
  ASSERT_TRUE(heard) << heard.error();
  EXPECT_EQ(heard.value(), 1);
}

TEST_F(PageEventsTest, ABurstOfChangesRefreshesThePageOnceWithNoInput) {
  ASSERT_TRUE(session_->reload_page());
  auto watch = std::make_shared<DrivenWatch>();
  auto relay = start_relay({driven_source(watch)});
  ASSERT_TRUE(watch->running);
  const int calls_before = session_->command().calls;

  // Thirty changes 20 ms apart: longer than the bound, so at most two events.
  for (int i = 0; i < 30; ++i) {
    watch->changed();
    run_loop_for(20ms);
  }
  ASSERT_TRUE(run_loop_until([&] { return session_->command().calls > calls_before; }, 5s));
  run_loop_for(test_timing.bound + 300ms);
  ASSERT_TRUE(wait_for_page(view(), page_settled));
  const int calls = session_->command().calls - calls_before;
  EXPECT_GE(calls, 1);
  EXPECT_LE(calls, 2);

  // A lone change later is one refresh of its own.
  watch->changed();
  EXPECT_TRUE(
      run_loop_until([&] { return session_->command().calls == calls_before + calls + 1; }, 5s));
  run_loop_for(test_timing.bound);
  EXPECT_EQ(session_->command().calls, calls_before + calls + 1);

  relay.reset();
  EXPECT_FALSE(watch->running);
}

TEST_F(PageEventsTest, AWindowThatIsNotShownGetsTheEventOnceWhenItIsShownAgain) {
  ASSERT_TRUE(session_->reload_page());
  auto watch = std::make_shared<DrivenWatch>();
  auto relay = start_relay({driven_source(watch)});
  const int calls_before = session_->command().calls;

  gtk_widget_hide(GTK_WIDGET(session_->window()));
  for (int burst = 0; burst < 3; ++burst) {
    watch->changed();
    run_loop_for(test_timing.bound + 100ms);
  }
  EXPECT_EQ(session_->command().calls, calls_before);

  gtk_window_present(session_->window());
  EXPECT_TRUE(run_loop_until([&] { return session_->command().calls > calls_before; }, 5s));
  run_loop_for(test_timing.bound);
  EXPECT_TRUE(wait_for_page(view(), page_settled));
  EXPECT_EQ(session_->command().calls, calls_before + 1);
}

TEST_F(PageEventsTest, AStoppedRelaySendsNothingForAChangeItHadHeard) {
  ASSERT_TRUE(session_->reload_page());
  auto watch = std::make_shared<DrivenWatch>();
  auto relay = start_relay({driven_source(watch)});
  const int calls_before = session_->command().calls;
  watch->changed();
  relay.reset();
  run_loop_for(test_timing.bound + 300ms);
  EXPECT_EQ(session_->command().calls, calls_before);
  EXPECT_FALSE(watch->running);
}

TEST_F(PageEventsTest, AWatchThatCannotStartIsToldInOneLineAndTheOthersRun) {
  ASSERT_TRUE(session_->reload_page());
  using StartResult = Result<std::unique_ptr<host::ChangeWatch>, std::string>;
  host::PageEventSource refused{.event = "network-changed",
                                .start =
                                    [](std::function<void()>) {
                                      return StartResult::failure("the system refused the watch");
                                    },
                                .timing = test_timing};
  auto watch = std::make_shared<DrivenWatch>();
  testing::internal::CaptureStderr();
  auto relay = start_relay({std::move(refused), driven_source(watch, "other-change")});
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(told, "\"network-changed\" is not followed: the system refused the watch\n");
  EXPECT_TRUE(watch->running);

  // The page still loads through its button.
  const int calls_before = session_->command().calls;
  ASSERT_TRUE(run_page_script(
      view(), "[...document.querySelectorAll('.button-group .el-button')][1].click();"));
  EXPECT_TRUE(run_loop_until([&] { return session_->command().calls == calls_before + 1; }, 5s));
}

}  // namespace
}  // namespace orvexa::e2e
