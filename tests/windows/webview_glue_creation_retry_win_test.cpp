/*
 * Checks how long to wait before a failed web view creation step is tried again, and when a
 * failure is final. Times are passed in as values, so nothing sleeps: a simulated clock moves on
 * by each wait the rule returns, until it returns none. The waits depend on the stage, the error
 * and the time since the first failure, and a reported success starts the count afresh.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "host/win/creation_retry.h"

namespace orvexa::host::win {
namespace {

using namespace std::chrono_literals;
using Clock = CreationRetries::Clock;

const Clock::time_point start = Clock::time_point() + 1h;
const HRESULT invalid_state = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);  // 0x8007139F
const HRESULT busy = HRESULT_FROM_WIN32(ERROR_BUSY);                    // 0x800700AA

// Tries every failure as the program would: at each failure's time, the next try after its wait.
// Gives the waits asked for; stops at the first final failure.
std::vector<long long> waits_until_final(CreationStage stage, HRESULT result,
                                         Clock::duration each_try = 0ms) {
  CreationRetries retries;
  std::vector<long long> waits;
  Clock::time_point now = start;
  // The cap ends the loop if the rule never calls a failure final; the 100 waits then fail the
  // comparison.
  while (waits.size() < 100) {
    const auto wait = retries.after_failure(stage, result, now);
    if (!wait) break;
    waits.push_back(wait->count());
    now += *wait + each_try;
  }
  return waits;
}

TEST(CreationRetriesTest, AHeldFolderIsTriedAgainWithGrowingWaitsForTenSeconds) {
  // The waits double up to 2 s and the last is cut to what is left: 250 + 500 + 1000 + 4 * 2000 =
  // 9750, so 250 of the 10000 remain.
  const std::vector<long long> expected = {250, 500, 1000, 2000, 2000, 2000, 2000, 250};
  for (const auto stage : {CreationStage::environment, CreationStage::controller}) {
    for (const HRESULT result : {invalid_state, busy}) {
      SCOPED_TRACE(::testing::Message() << std::hex << result);
      EXPECT_EQ(waits_until_final(stage, result), expected);
    }
  }
  // Tries that take time themselves count against the same 10 s.
  const auto slow = waits_until_final(CreationStage::controller, busy, 1s);
  long long total = 0;
  for (long long wait : slow) total += wait + 1000;
  // The sum has a 1 s try after each wait; less the last one, it is the moment the last try
  // starts.
  EXPECT_LE(total - 1000, 10000);
  EXPECT_GE(total, 10000);
}

TEST(CreationRetriesTest, OtherFailuresKeepTheirOwnRules) {
  EXPECT_EQ(waits_until_final(CreationStage::controller, E_FAIL), (std::vector<long long>{250, 250}));
  EXPECT_EQ(waits_until_final(CreationStage::environment, E_FAIL), (std::vector<long long>{}));
  EXPECT_EQ(waits_until_final(CreationStage::environment, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)),
            (std::vector<long long>{}));
}

TEST(CreationRetriesTest, AMadeControllerGivesTheFullAllowanceAgain) {
  CreationRetries retries;
  EXPECT_TRUE(retries.after_failure(CreationStage::controller, busy, start));
  EXPECT_FALSE(retries.after_failure(CreationStage::controller, busy, start + 11s));
  retries.succeeded();
  EXPECT_EQ(retries.after_failure(CreationStage::controller, busy, start + 60s), 250ms);
  // The busy failure just before uses up neither of the two tries E_FAIL gets.
  EXPECT_EQ(retries.after_failure(CreationStage::controller, E_FAIL, start + 61s), 250ms);
  EXPECT_EQ(retries.after_failure(CreationStage::controller, E_FAIL, start + 62s), 250ms);
  EXPECT_FALSE(retries.after_failure(CreationStage::controller, E_FAIL, start + 63s));
}

}  // namespace
}  // namespace orvexa::host::win
