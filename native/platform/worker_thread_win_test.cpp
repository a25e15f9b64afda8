#include <windows.h>

#include <gtest/gtest.h>

#include "platform/thread_description_win.h"
#include "platform/worker_thread.h"

namespace orvexa::platform {
namespace {

TEST(WorkerThreadWin, RunsTheWorkOnANamedThreadWithTheReservedStackAndWaitsForIt) {
  DWORD worker_id = 0;
  std::string name;
  ULONG_PTR low = 0, high = 0;
  auto finished = run_on_worker_thread(8 * 1024 * 1024, "create-app-context", [&] {
    worker_id = GetCurrentThreadId();
    name = thread_description(GetCurrentThread());
    GetCurrentThreadStackLimits(&low, &high);
  });
  ASSERT_TRUE(finished);
  // The work ran, on another thread, before the call returned.
  EXPECT_NE(worker_id, 0u);
  EXPECT_NE(worker_id, GetCurrentThreadId());
  EXPECT_EQ(name, "create-app-context");
  // The limits span the whole reservation, not only the committed part.
  EXPECT_EQ(high - low, 8u * 1024 * 1024);
}

TEST(WorkerThreadWin, ReportsTheSystemsReasonWhenNoThreadCanBeMade) {
  // No address space holds a stack this large.
  auto finished = run_on_worker_thread(std::size_t{1} << 62, "too-large", [] {});
  ASSERT_FALSE(finished);
  EXPECT_NE(finished.error().os_error, 0);
  EXPECT_FALSE(finished.error().description.empty());
}

}  // namespace
}  // namespace orvexa::platform
