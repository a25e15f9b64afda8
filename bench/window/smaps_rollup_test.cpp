#include "smaps_rollup.h"

#include <gtest/gtest.h>

namespace orvexa::bench {
namespace {

struct RollupCase {
  const char* what;
  const char* text;
  std::optional<long> pss_kib;  // nothing: no memory read
  long private_dirty_kib;
};

// Linux 6.x: Pss_Dirty, Pss_Anon and others before Private_Dirty, and Private_Clean beside it.
constexpr const char* kernel_6_rollup =
    "560c8def8000-7ffda7e97000 ---p 00000000 00:00 0                          [rollup]\n"
    "Rss:                1780 kB\n"
    "Pss:                 297 kB\n"
    "Pss_Dirty:           112 kB\n"
    "Pss_Anon:            112 kB\n"
    "Pss_File:            185 kB\n"
    "Pss_Shmem:             0 kB\n"
    "Shared_Clean:       1624 kB\n"
    "Shared_Dirty:          0 kB\n"
    "Private_Clean:        44 kB\n"
    "Private_Dirty:       140 kB\n"
    "Referenced:         1780 kB\n"
    "Private_Hugetlb:       0 kB\n"
    "Swap:                  0 kB\n"
    "SwapPss:               0 kB\n";

// Linux 4.14, the first with smaps_rollup: no breakdown of Pss, and no final newline here.
constexpr const char* kernel_4_rollup =
    "00400000-7fff0d5ff000 ---p 00000000 00:00 0                              [rollup]\n"
    "Rss:               88404 kB\n"
    "Pss:               61021 kB\n"
    "Shared_Clean:      30172 kB\n"
    "Shared_Dirty:          0 kB\n"
    "Private_Clean:     10040 kB\n"
    "Private_Dirty:     48192 kB";

const RollupCase rollup_cases[] = {
    {"kernel 6 layout", kernel_6_rollup, 297, 140},
    {"kernel 4 layout", kernel_4_rollup, 61021, 48192},
    {"a zombie's empty file", "", std::nullopt, 0},
    {"no Pss line", "Rss: 10 kB\nPss_Anon: 4 kB\nPrivate_Dirty: 4 kB\n", std::nullopt, 0},
    {"an unreadable Pss", "Pss: many kB\nPrivate_Dirty: 4 kB\n", std::nullopt, 0},
};

TEST(SmapsRollup, ParserTakesPssAndPrivateDirtyByTheirExactNames) {
  for (const RollupCase& rollup : rollup_cases) {
    SCOPED_TRACE(rollup.what);
    const std::optional<ProcessMemory> memory = parse_smaps_rollup(rollup.text);
    ASSERT_EQ(memory.has_value(), rollup.pss_kib.has_value());
    if (!memory) continue;
    EXPECT_EQ(memory->pss_kib, *rollup.pss_kib);
    EXPECT_EQ(memory->private_dirty_kib, rollup.private_dirty_kib);
  }
}

}  // namespace
}  // namespace orvexa::bench
