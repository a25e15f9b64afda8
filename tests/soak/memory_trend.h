#pragma once

#include <vector>

namespace orvexa::soak {

// One memory figure in one sample: `at` is how much work the run had done by then, in its own
// unit (refreshes, queries).
struct TrendPoint {
  double at = 0;
  long kib = 0;
};

// How one memory figure moved from the first sample (after the warm-up) to the last.
struct MemoryTrend {
  double first_mib = 0, last_mib = 0, max_mib = 0;
  double last_half_growth_mib = 0;  // the last sample less the one nearest mid-run
  double last_half_work = 0;        // units of work between those two
  int last_half_samples = 0;
  // The least-squares slope over the last half's samples, MiB per 1000 units of work, and its
  // standard error: one sample's ups and downs (a garbage collection) move it little.
  double per_1000 = 0;
  double per_1000_error = 0;
};

// Needs at least two points, in the order of the run.
MemoryTrend memory_trend(const std::vector<TrendPoint>& points);

enum class Levelling { too_short, levelled, rising };

// Rising when the last half's slope is above both twice its standard error and a floor of
// 0.05 MiB (about 50 bytes a unit) per 1000 units; too short to say with a last half of fewer
// than 1000 units or 4 samples.
Levelling levelling(const MemoryTrend& trend);

}  // namespace orvexa::soak
