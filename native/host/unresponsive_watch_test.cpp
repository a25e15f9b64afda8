/*
 * Feeds made-up report times to the watch and compares its verdicts, so no test waits for real
 * time to pass. One test runs a table against the default thresholds, the other passes its own.
 */
#include "host/unresponsive_watch.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvexa::host {
namespace {

using namespace std::chrono_literals;
using Clock = UnresponsiveWatch::Clock;

// Both lists run in step, one verdict per report. For reports at 0, 2, 4, 40, 42 and 56 s, the gap
// of 36 s restarts the hang at 40 s, and 56 s is acted on because it lies 16 s after that.
struct ReportCase {
  const char* what;
  std::vector<Clock::duration> reports;  // times after the start
  std::vector<bool> acted;               // what report() said for each
};

// WebView2 repeats the unresponsive report "every few seconds" while the page stays hung; the
// cadence differs between runtimes and with the system's load.
const ReportCase report_cases[] = {
    {"one report is a busy page, not a hang", {0s}, {false}},
    {"reports every 2 s are acted on once they span 15 s",
     {0s, 2s, 4s, 6s, 8s, 10s, 12s, 14s, 16s},
     {false, false, false, false, false, false, false, false, true}},
    {"reports every 5 s are acted on at 15 s", {0s, 5s, 10s, 15s}, {false, false, false, true}},
    {"reports every 15 s are acted on at the second", {0s, 15s}, {false, true}},
    {"reports 18 s apart are acted on at the second", {0s, 18s}, {false, true}},
    {"reports 24 s apart are still one hang", {0s, 24s}, {false, true}},
    {"a gap of more than 25 s starts a new hang", {0s, 26s, 52s}, {false, false, false}},
    {"a short hang, then a new one long after", {0s, 2s, 4s, 40s, 42s, 56s},
     {false, false, false, false, false, true}},
    {"after acting the watch starts afresh", {0s, 15s, 30s, 45s}, {false, true, false, true}},
    {"a clock that goes back starts a new hang", {20s, 10s, 24s}, {false, false, false}},
};

TEST(UnresponsiveWatchTest, ActsOnlyOnReportsThatPersist) {
  for (const ReportCase& c : report_cases) {
    // A new watch per row, since a hang left open by one row would count towards the next.
    UnresponsiveWatch watch;
    const Clock::time_point start = Clock::time_point() + 1h;
    std::vector<bool> acted;
    for (const Clock::duration at : c.reports) acted.push_back(watch.report(start + at));
    EXPECT_EQ(acted, c.acted) << c.what;
  }
}

// The second report meets both the count of 2 and the span of 1 s, which clears the watch; the one
// at 4 s is therefore a first report again.
TEST(UnresponsiveWatchTest, ThresholdsAreItsOwnSettings) {
  UnresponsiveWatch watch(2, 1s, 2s);
  const Clock::time_point start = Clock::time_point() + 1h;
  EXPECT_FALSE(watch.report(start));
  EXPECT_TRUE(watch.report(start + 1s));
  EXPECT_FALSE(watch.report(start + 4s));
}

}  // namespace
}  // namespace orvexa::host
