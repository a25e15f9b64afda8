#pragma once

#include <vector>

#include "soak_sample.h"

namespace orvexa::soak {

// How one memory figure moved from the first sample (after the warm-up) to the last.
struct MemoryTrend {
  double first_mib = 0, last_mib = 0, max_mib = 0;
  double last_half_growth_mib = 0;  // the last sample less the one nearest mid-run
  int last_half_refreshes = 0;
  int last_half_samples = 0;
  // The least-squares slope over the last half's samples, MiB per 1000 refreshes, and its
  // standard error: one sample's ups and downs (a garbage collection) move it little.
  double per_1000 = 0;
  double per_1000_error = 0;
};

// Needs at least two samples; `figure` picks the figure in KiB from a sample.
MemoryTrend memory_trend(const std::vector<SoakSample>& samples, long (*figure)(const SoakSample&));

enum class Levelling { too_short, levelled, rising };

// Rising when the last half's slope is above both twice its standard error and a floor of
// 0.05 MiB (about 50 bytes a refresh) per 1000 refreshes; too short to say with a last half of
// fewer than 1000 refreshes or 4 samples.
Levelling levelling(const MemoryTrend& trend);

}  // namespace orvexa::soak
