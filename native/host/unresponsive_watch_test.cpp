#include "host/unresponsive_watch.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvexa::host {
namespace {

using namespace std::chrono_literals;
using Clock = UnresponsiveWatch::Clock;

struct ReportCase {
  const char* what;
  std::vector<Clock::duration> reports;  // times after the start
  std::vector<bool> acted;               // what report() said for each
};

// WebView2 repeats the unresponsive report every few seconds while the page stays hung.
const ReportCase report_cases[] = {
    {"one report is a busy page, not a hang", {0s}, {false}},
    {"three reports within 15 s are not yet enough", {0s, 5s, 10s}, {false, false, false}},
    {"a hang reported every 5 s is acted on once it spans 15 s",
     {0s, 5s, 10s, 15s},
     {false, false, false, true}},
    {"reports 9 s apart are acted on at the third, 18 s in", {0s, 9s, 18s}, {false, false, true}},
    {"two reports are too few", {0s, 10s}, {false, false}},
    {"a gap of more than 10 s starts a new hang", {0s, 5s, 16s, 21s, 26s, 31s},
     {false, false, false, false, false, true}},
    {"after acting the watch starts afresh", {0s, 5s, 10s, 15s, 20s, 25s, 30s, 35s},
     {false, false, false, true, false, false, false, true}},
};

TEST(UnresponsiveWatchTest, ActsOnlyOnReportsThatPersist) {
  for (const ReportCase& c : report_cases) {
    UnresponsiveWatch watch;
    const Clock::time_point start = Clock::time_point() + 1h;
    std::vector<bool> acted;
    for (const Clock::duration at : c.reports) acted.push_back(watch.report(start + at));
    EXPECT_EQ(acted, c.acted) << c.what;
  }
}

TEST(UnresponsiveWatchTest, ThresholdsAreItsOwnSettings) {
  UnresponsiveWatch watch(2, 1s, 2s);
  const Clock::time_point start = Clock::time_point() + 1h;
  EXPECT_FALSE(watch.report(start));
  EXPECT_TRUE(watch.report(start + 1s));
  EXPECT_FALSE(watch.report(start + 4s));
}

}  // namespace
}  // namespace orvexa::host
