#include "host/change_burst.h"

#include <gtest/gtest.h>

namespace orvexa::host {
namespace {

using std::chrono::milliseconds;
using Clock = ChangeBurst::Clock;

// The due time after each of a burst's changes, for changes at the given offsets.
std::vector<long long> due_times(const std::vector<long long>& offsets, BurstTiming timing) {
  const Clock::time_point start{};
  ChangeBurst burst(timing);
  std::vector<long long> due;
  for (long long offset : offsets) {
    const auto at = burst.changed(start + milliseconds(offset));
    due.push_back(std::chrono::duration_cast<milliseconds>(at - start).count());
  }
  return due;
}

TEST(ChangeBurstTest, EventIsDueAQuietPeriodAfterTheLatestChangeButNoLaterThanTheBound) {
  const BurstTiming timing{.quiet = milliseconds(500), .bound = milliseconds(1500)};
  struct Case {
    std::vector<long long> offsets;
    std::vector<long long> due;
  };
  const Case cases[] = {
      {{0}, {500}},
      {{0, 100, 450}, {500, 600, 950}},
      // A steady stream is cut at the bound, counted from the first change.
      {{0, 400, 800, 1200, 1400}, {500, 900, 1300, 1500, 1500}},
  };
  for (const Case& c : cases) EXPECT_EQ(due_times(c.offsets, timing), c.due);
}

TEST(ChangeBurstTest, AReportedBurstLetsTheNextChangeStartANewOne) {
  ChangeBurst burst({.quiet = milliseconds(500), .bound = milliseconds(1500)});
  const Clock::time_point start{};
  EXPECT_FALSE(burst.pending());
  burst.changed(start);
  EXPECT_TRUE(burst.pending());
  burst.reported();
  EXPECT_FALSE(burst.pending());
  // Long after the first burst began: the bound counts from this change, not the old one.
  const auto due = burst.changed(start + milliseconds(5000));
  EXPECT_EQ(due, start + milliseconds(5500));
}

TEST(PageEventNameTest, AcceptsLowercaseWordsJoinedByHyphensOnly) {
  EXPECT_TRUE(valid_page_event_name("network-changed"));
  for (const char* bad : {"", "Network", "a'b", "a b", "x\\n", "evt1", "a\"); alert(1); (\""}) {
    EXPECT_FALSE(valid_page_event_name(bad)) << bad;
  }
  EXPECT_FALSE(valid_page_event_name(std::string(65, 'a')));
}

}  // namespace
}  // namespace orvexa::host
