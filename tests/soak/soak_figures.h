#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "process_census.h"

namespace orvexa::soak {

// The figures taken after `refreshes` refreshes.
struct SoakSample {
  int refreshes = 0;
  double seconds = 0;  // since the first refresh
  ProcessCensus census;
  int mismatches = 0;
  int rejected = 0;
};

// One line of figures.
void print_sample(std::FILE* out, const SoakSample& sample);

// How one memory figure moved between the first sample (after the warm-up) and the last.
struct MemoryTrend {
  double first_mib = 0, last_mib = 0, max_mib = 0;
  double last_half_growth_mib = 0;  // from the sample nearest mid-run to the last
  double last_half_per_1000 = 0;    // the same per 1000 refreshes
  int last_half_refreshes = 0;
};

// Needs at least two samples; `figure` picks the memory figure in KiB from a sample.
MemoryTrend memory_trend(const std::vector<SoakSample>& samples, long (*figure)(const SoakSample&));

// Growth below this, per 1000 refreshes over the last half of the run, counts as levelled; a
// last half shorter than `judged_refreshes` is too short for a verdict.
inline constexpr double levelled_mib_per_1000 = 1.0;
inline constexpr int judged_refreshes = 1000;

// Why the run fails `--check`: descriptors or non-engine children above their level after the
// warm-up, more engine processes, a reply that differed or was rejected. Empty when it passes.
std::vector<std::string> check_failures(const SoakSample& first, const SoakSample& last);

// The closing lines: memory first, last, maximum and its trend; descriptors and children first
// and last; mismatches.
void print_summary(std::FILE* out, const std::vector<SoakSample>& samples);

}  // namespace orvexa::soak
