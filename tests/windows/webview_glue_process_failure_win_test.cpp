#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "host/win/process_failure.h"
#include "webview2_doubles.h"
#include "webview2_doubles_webview.h"

namespace orvexa::host::win {
namespace {

using namespace std::chrono_literals;

struct KindCase {
  COREWEBVIEW2_PROCESS_FAILED_KIND kind;
  Recovery recovery;
};

const KindCase kind_cases[] = {
    {COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED, Recovery::recreate},
    {COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED, Recovery::reload},
    {COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE, Recovery::reload},
    {COREWEBVIEW2_PROCESS_FAILED_KIND_FRAME_RENDER_PROCESS_EXITED, Recovery::reload},
    {COREWEBVIEW2_PROCESS_FAILED_KIND_UTILITY_PROCESS_EXITED, Recovery::none},
    {COREWEBVIEW2_PROCESS_FAILED_KIND_SANDBOX_HELPER_PROCESS_EXITED, Recovery::none},
    {COREWEBVIEW2_PROCESS_FAILED_KIND_GPU_PROCESS_EXITED, Recovery::none},
    {COREWEBVIEW2_PROCESS_FAILED_KIND_PPAPI_PLUGIN_PROCESS_EXITED, Recovery::none},
    {COREWEBVIEW2_PROCESS_FAILED_KIND_PPAPI_BROKER_PROCESS_EXITED, Recovery::none},
    {COREWEBVIEW2_PROCESS_FAILED_KIND_UNKNOWN_PROCESS_EXITED, Recovery::none},
};

// One web view, its recreations and a budget of three recoveries a minute.
class ProcessFailureTest : public testing::Test {
 protected:
  void fail(COREWEBVIEW2_PROCESS_FAILED_KIND kind, RecoveryBudget::Clock::time_point now) {
    auto failure = make_double<ProcessFailedEventArgsDouble>(kind);
    EXPECT_EQ(handle_process_failure(webview_.get(), failure.get(), budget_, recreate_, now), S_OK);
    EXPECT_EQ(failure->references(), 1u);
    EXPECT_EQ(webview_->references(), 1u);
  }

  ComPtr<WebViewDouble> webview_ = make_double<WebViewDouble>();
  int recreations_ = 0;
  std::function<void()> recreate_ = [this] { ++recreations_; };
  RecoveryBudget budget_{3, 1min};
  const RecoveryBudget::Clock::time_point start_ = RecoveryBudget::Clock::time_point() + 1h;
};

TEST(RecoveryTest, EachKindOfFailureAsksForItsRecovery) {
  for (const KindCase& c : kind_cases) {
    EXPECT_EQ(recovery_for(c.kind), c.recovery) << int{c.kind};
  }
}

TEST(RecoveryTest, FailureReloadsRecreatesOrLeavesTheWebViewByItsKind) {
  for (const KindCase& c : kind_cases) {
    auto webview = make_double<WebViewDouble>();
    auto failure = make_double<ProcessFailedEventArgsDouble>(c.kind);
    RecoveryBudget budget(3, 1min);
    int recreations = 0;
    EXPECT_EQ(handle_process_failure(webview.get(), failure.get(), budget,
                                     [&recreations] { ++recreations; }),
              S_OK);
    EXPECT_EQ(webview->reloads, c.recovery == Recovery::reload ? 1 : 0) << int{c.kind};
    EXPECT_EQ(recreations, c.recovery == Recovery::recreate ? 1 : 0) << int{c.kind};
  }
}

TEST_F(ProcessFailureTest, RecoveriesStopWhenTheBudgetIsSpentAndResumeAfterItsPeriod) {
  const auto render = COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED;
  const auto browser = COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED;
  fail(render, start_);
  fail(browser, start_ + 10s);
  fail(render, start_ + 20s);
  EXPECT_EQ(webview_->reloads, 2);
  EXPECT_EQ(recreations_, 1);

  // A fourth failure within the minute is left as it is, of either kind.
  fail(render, start_ + 30s);
  fail(browser, start_ + 59s);
  EXPECT_EQ(webview_->reloads, 2);
  EXPECT_EQ(recreations_, 1);

  // A minute after the first recovery, one is free again; the next still is not.
  fail(render, start_ + 60s);
  EXPECT_EQ(webview_->reloads, 3);
  fail(render, start_ + 61s);
  EXPECT_EQ(webview_->reloads, 3);
  // The second one's minute is over too.
  fail(browser, start_ + 70s);
  EXPECT_EQ(recreations_, 2);
}

TEST_F(ProcessFailureTest, FailuresThatNeedNoRecoverySpendNoBudget) {
  budget_ = RecoveryBudget(1, 1min);
  fail(COREWEBVIEW2_PROCESS_FAILED_KIND_GPU_PROCESS_EXITED, start_);
  fail(COREWEBVIEW2_PROCESS_FAILED_KIND_UTILITY_PROCESS_EXITED, start_ + 1s);
  fail(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE, start_ + 2s);
  EXPECT_EQ(webview_->reloads, 1);
}

}  // namespace
}  // namespace orvexa::host::win
