#include "soak_figures.h"

#include <string>

#include "census_rises.h"
#include "memory_trend.h"

namespace orvexa::soak {

namespace {

double mib(long kib) { return static_cast<double>(kib) / 1024.0; }

long tree_pss(const SoakSample& sample) { return sample.census.tree.pss_kib; }
long tree_dirty(const SoakSample& sample) { return sample.census.tree.dirty_kib; }
long own_pss(const SoakSample& sample) { return sample.census.own.pss_kib; }
long own_dirty(const SoakSample& sample) { return sample.census.own.dirty_kib; }
long own_heap(const SoakSample& sample) { return sample.census.heap_in_use_kib; }

MemoryTrend trend_of(const std::vector<SoakSample>& samples, long (*figure)(const SoakSample&)) {
  std::vector<TrendPoint> points;
  for (const SoakSample& sample : samples) {
    points.push_back({static_cast<double>(sample.refreshes), figure(sample)});
  }
  return memory_trend(points);
}

void print_trend(std::FILE* out, const char* name, const MemoryTrend& trend) {
  std::fprintf(out,
               "  %-10s %6.1f MiB after warm-up, %6.1f at the end, %6.1f at most; last half "
               "%+5.1f MiB, %+6.2f ± %.2f MiB per 1000 refreshes\n",
               name, trend.first_mib, trend.last_mib, trend.max_mib, trend.last_half_growth_mib,
               trend.per_1000, trend.per_1000_error);
}

void print_verdict(std::FILE* out, const char* whose, const MemoryTrend& trend) {
  switch (levelling(trend)) {
    case Levelling::too_short:
      std::fprintf(out, "  %s: too short a run to judge (the last half needs 1000 refreshes)\n",
                   whose);
      break;
    case Levelling::levelled:
      std::fprintf(out,
                   "  %s: levelled, no rise beyond its noise (private dirty %+.2f ± %.2f MiB per "
                   "1000 refreshes)\n",
                   whose, trend.per_1000, trend.per_1000_error);
      break;
    case Levelling::rising:
      std::fprintf(out, "  %s: still rising (private dirty %+.2f ± %.2f MiB per 1000 refreshes)\n",
                   whose, trend.per_1000, trend.per_1000_error);
      break;
  }
}

}  // namespace

void print_sample(std::FILE* out, const SoakSample& sample) {
  const ProcessCensus& census = sample.census;
  std::fprintf(out,
               "refreshes %6d  elapsed %7.1f s  pss %6.1f MiB (dirty %6.1f)  "
               "host pss %5.1f MiB (dirty %5.1f, heap %5.1f)  fds %3d  engine processes %d  "
               "other children %zu  mismatches %d  rejected %d\n",
               sample.refreshes, sample.seconds, mib(census.tree.pss_kib),
               mib(census.tree.dirty_kib), mib(census.own.pss_kib), mib(census.own.dirty_kib),
               mib(census.heap_in_use_kib), census.open_descriptors, census.engine_processes,
               census.others.size(), sample.mismatches, sample.rejected);
  std::fflush(out);
}

void print_summary(std::FILE* out, const std::vector<SoakSample>& samples) {
  const SoakSample& first = samples.front();
  const SoakSample& last = samples.back();
  std::fprintf(out, "summary: %d refreshes in %.1f s (%.1f ms each); first figures after %d\n",
               last.refreshes, last.seconds,
               last.refreshes > 0 ? last.seconds * 1000.0 / last.refreshes : 0.0, first.refreshes);
  const MemoryTrend dirty = trend_of(samples, tree_dirty);
  const MemoryTrend host_dirty = trend_of(samples, own_dirty);
  print_trend(out, "pss", trend_of(samples, tree_pss));
  print_trend(out, "dirty", dirty);
  print_trend(out, "host pss", trend_of(samples, own_pss));
  print_trend(out, "host dirty", host_dirty);
  print_trend(out, "host heap", trend_of(samples, own_heap));
  // Other programs mapping the same libraries move PSS by tens of MiB, so the verdicts go by
  // private dirty memory, which only this process tree moves.
  print_verdict(out, "memory", dirty);
  print_verdict(out, "host memory", host_dirty);
  std::fprintf(out, "  open descriptors: %d after warm-up, %d at the end\n",
               first.census.open_descriptors, last.census.open_descriptors);
  std::fprintf(out, "  engine processes: %d after warm-up, %d at the end\n",
               first.census.engine_processes, last.census.engine_processes);
  std::fprintf(out, "  other children: %zu after warm-up (%s), %zu at the end (%s)\n",
               first.census.others.size(), joined_names(first.census.others).c_str(),
               last.census.others.size(), joined_names(last.census.others).c_str());
  std::fprintf(out, "  mismatches: %d; rejected calls: %d\n", last.mismatches, last.rejected);
  std::fflush(out);
}

}  // namespace orvexa::soak
