#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "host/win/process_failure.h"

namespace orvexa::host::win {
namespace {

using namespace std::chrono_literals;
using Clock = EngineFailures::Clock;

struct KindCase {
  COREWEBVIEW2_PROCESS_FAILED_KIND kind;
  FailureAction action;
};

// WebView2's process-failure kinds and what each asks of the window: a frame's render process
// "does not affect the top-level document", helper processes are restarted by the runtime, and
// a single unresponsive report is no hang yet.
const KindCase kind_cases[] = {
    {COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED, FailureAction::recreate},
    {COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED, FailureAction::reload},
    {COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE, FailureAction::none},
    {COREWEBVIEW2_PROCESS_FAILED_KIND_FRAME_RENDER_PROCESS_EXITED, FailureAction::none},
    {COREWEBVIEW2_PROCESS_FAILED_KIND_UTILITY_PROCESS_EXITED, FailureAction::none},
    {COREWEBVIEW2_PROCESS_FAILED_KIND_SANDBOX_HELPER_PROCESS_EXITED, FailureAction::none},
    {COREWEBVIEW2_PROCESS_FAILED_KIND_GPU_PROCESS_EXITED, FailureAction::none},
    {COREWEBVIEW2_PROCESS_FAILED_KIND_PPAPI_PLUGIN_PROCESS_EXITED, FailureAction::none},
    {COREWEBVIEW2_PROCESS_FAILED_KIND_PPAPI_BROKER_PROCESS_EXITED, FailureAction::none},
    {COREWEBVIEW2_PROCESS_FAILED_KIND_UNKNOWN_PROCESS_EXITED, FailureAction::none},
};

const Clock::time_point start = Clock::time_point() + 1h;
const auto render = COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED;
const auto browser = COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED;
const auto hung = COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE;
const auto frame = COREWEBVIEW2_PROCESS_FAILED_KIND_FRAME_RENDER_PROCESS_EXITED;

TEST(EngineFailuresTest, EachKindOfFailureAsksForItsAction) {
  for (const KindCase& c : kind_cases) {
    EngineFailures failures;
    EXPECT_EQ(failures.on_failure(c.kind, start), c.action) << int{c.kind};
  }
}

TEST(EngineFailuresTest, ThreeCrashesAMinuteThenTheWindowGivesUpForGood) {
  EngineFailures failures;
  EXPECT_EQ(failures.on_failure(render, start), FailureAction::reload);
  EXPECT_EQ(failures.on_failure(browser, start + 10s), FailureAction::recreate);
  EXPECT_EQ(failures.on_failure(render, start + 20s), FailureAction::reload);
  EXPECT_EQ(failures.on_failure(render, start + 30s), FailureAction::give_up);
  // Given up: the page is gone and nothing brings it back, not even a free budget later.
  EXPECT_EQ(failures.on_failure(render, start + 5min), FailureAction::none);
  EXPECT_EQ(failures.on_failure(browser, start + 6min), FailureAction::none);
}

TEST(EngineFailuresTest, CrashesSpreadOverTimeAreAllRecovered) {
  EngineFailures failures;
  for (int minute = 0; minute < 10; ++minute) {
    EXPECT_EQ(failures.on_failure(render, start + minute * 25s), FailureAction::reload) << minute;
  }
}

// The runtime repeats the unresponsive report every few seconds while the page is hung.
TEST(EngineFailuresTest, PersistentHangReloadsOutsideTheCrashBudget) {
  EngineFailures failures;
  std::vector<FailureAction> actions;
  for (const auto at : {0s, 5s, 10s, 15s}) actions.push_back(failures.on_failure(hung, start + at));
  EXPECT_EQ(actions, (std::vector<FailureAction>{FailureAction::none, FailureAction::none,
                                                 FailureAction::none, FailureAction::reload}));
  // Frame processes neither reload nor spend: the three crashes that follow are all recovered.
  EXPECT_EQ(failures.on_failure(frame, start + 16s), FailureAction::none);
  EXPECT_EQ(failures.on_failure(render, start + 17s), FailureAction::reload);
  EXPECT_EQ(failures.on_failure(render, start + 18s), FailureAction::reload);
  EXPECT_EQ(failures.on_failure(render, start + 19s), FailureAction::reload);
  EXPECT_EQ(failures.on_failure(render, start + 20s), FailureAction::give_up);
}

// A page that hangs on every load, reported every 5 s: the first persistent hang is reloaded,
// each one soon after a recovery is made anew and charged as a crash, and past the budget the
// window gives up instead of reloading forever.
TEST(EngineFailuresTest, AHangThatComesBackAfterEachRecoveryEscalatesToTheMessage) {
  EngineFailures failures;
  std::vector<FailureAction> persistent;
  auto at = start;
  for (int hang = 0; hang < 6; ++hang) {
    FailureAction action = FailureAction::none;
    for (int report = 0; report < 4; ++report, at += 5s) action = failures.on_failure(hung, at);
    persistent.push_back(action);
    at += 2s;  // the page loads again, and hangs again
  }
  EXPECT_EQ(persistent, (std::vector<FailureAction>{FailureAction::reload, FailureAction::recreate,
                                                    FailureAction::recreate, FailureAction::recreate,
                                                    FailureAction::give_up, FailureAction::none}));
}

// Hangs far apart are each a passing one: a reload each time, and the crash budget stays whole.
TEST(EngineFailuresTest, HangsMoreThanAMinuteApartAreEachReloaded) {
  EngineFailures failures;
  auto at = start;
  for (int hang = 0; hang < 4; ++hang, at += 2min) {
    FailureAction action = FailureAction::none;
    for (const auto after : {0s, 5s, 10s, 15s}) action = failures.on_failure(hung, at + after);
    EXPECT_EQ(action, FailureAction::reload) << hang;
  }
  for (int crash = 0; crash < 3; ++crash) {
    EXPECT_EQ(failures.on_failure(render, at + crash * 1s), FailureAction::reload) << crash;
  }
}

}  // namespace
}  // namespace orvexa::host::win
