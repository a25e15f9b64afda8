#include "soak_figures.h"

#include <algorithm>
#include <cmath>

namespace orvexa::soak {

namespace {

double mib(long kib) { return static_cast<double>(kib) / 1024.0; }

long tree_pss(const SoakSample& sample) { return sample.census.tree.pss_kib; }
long tree_dirty(const SoakSample& sample) { return sample.census.tree.dirty_kib; }
long own_pss(const SoakSample& sample) { return sample.census.own.pss_kib; }
long own_dirty(const SoakSample& sample) { return sample.census.own.dirty_kib; }
long own_heap(const SoakSample& sample) { return sample.census.heap_in_use_kib; }

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text.empty() ? "none" : text;
}

void print_trend(std::FILE* out, const char* name, const MemoryTrend& trend) {
  std::fprintf(out,
               "  %-13s %7.1f MiB after warm-up, %7.1f at the end, %7.1f at most; "
               "last half %+6.1f MiB (%+6.2f per 1000 refreshes)\n",
               name, trend.first_mib, trend.last_mib, trend.max_mib, trend.last_half_growth_mib,
               trend.last_half_per_1000);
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

MemoryTrend memory_trend(const std::vector<SoakSample>& samples,
                         long (*figure)(const SoakSample&)) {
  MemoryTrend trend;
  const SoakSample& first = samples.front();
  const SoakSample& last = samples.back();
  trend.first_mib = mib(figure(first));
  trend.last_mib = mib(figure(last));
  for (const SoakSample& sample : samples) {
    trend.max_mib = std::max(trend.max_mib, mib(figure(sample)));
  }
  const double middle = (first.refreshes + last.refreshes) / 2.0;
  const SoakSample* mid = &first;
  for (const SoakSample& sample : samples) {
    if (&sample == &last) break;
    if (std::abs(sample.refreshes - middle) < std::abs(mid->refreshes - middle)) mid = &sample;
  }
  trend.last_half_growth_mib = mib(figure(last) - figure(*mid));
  trend.last_half_refreshes = last.refreshes - mid->refreshes;
  trend.last_half_per_1000 = trend.last_half_refreshes > 0
                                 ? trend.last_half_growth_mib * 1000.0 / trend.last_half_refreshes
                                 : 0;
  return trend;
}

std::vector<std::string> check_failures(const SoakSample& first, const SoakSample& last) {
  std::vector<std::string> failures;
  const ProcessCensus& before = first.census;
  const ProcessCensus& after = last.census;
  if (after.open_descriptors > before.open_descriptors) {
    failures.push_back("open descriptors rose from " + std::to_string(before.open_descriptors) +
                       " to " + std::to_string(after.open_descriptors));
  }
  if (after.others.size() > before.others.size()) {
    failures.push_back("child processes other than the engine's rose from " +
                       std::to_string(before.others.size()) + " to " +
                       std::to_string(after.others.size()) + " (" + joined(after.others) + ")");
  }
  if (after.engine_processes > before.engine_processes) {
    failures.push_back("engine processes rose from " + std::to_string(before.engine_processes) +
                       " to " + std::to_string(after.engine_processes));
  }
  if (last.mismatches > 0) {
    failures.push_back(std::to_string(last.mismatches) + " replies differed from the direct query");
  }
  if (last.rejected > 0) {
    failures.push_back(std::to_string(last.rejected) + " calls were rejected");
  }
  return failures;
}

void print_summary(std::FILE* out, const std::vector<SoakSample>& samples) {
  const SoakSample& first = samples.front();
  const SoakSample& last = samples.back();
  std::fprintf(out, "summary: %d refreshes in %.1f s (%.1f ms each); first figures after %d\n",
               last.refreshes, last.seconds,
               last.refreshes > 0 ? last.seconds * 1000.0 / last.refreshes : 0.0, first.refreshes);
  const MemoryTrend dirty = memory_trend(samples, tree_dirty);
  print_trend(out, "pss", memory_trend(samples, tree_pss));
  print_trend(out, "dirty", dirty);
  print_trend(out, "host pss", memory_trend(samples, own_pss));
  print_trend(out, "host dirty", memory_trend(samples, own_dirty));
  print_trend(out, "host heap", memory_trend(samples, own_heap));
  // Other programs mapping the same libraries move PSS by tens of MiB, so the verdict goes by
  // private dirty memory, which only this process tree moves.
  if (dirty.last_half_refreshes < judged_refreshes) {
    std::fprintf(out, "  memory: too short a run to judge (the last half needs %d refreshes)\n",
                 judged_refreshes);
  } else {
    std::fprintf(out,
                 "  memory: %s (dirty %+.2f MiB per 1000 refreshes over the last half; levelled "
                 "below %+.2f)\n",
                 dirty.last_half_per_1000 < levelled_mib_per_1000 ? "levelled" : "still rising",
                 dirty.last_half_per_1000, levelled_mib_per_1000);
  }
  std::fprintf(out, "  open descriptors: %d after warm-up, %d at the end\n",
               first.census.open_descriptors, last.census.open_descriptors);
  std::fprintf(out, "  engine processes: %d after warm-up, %d at the end\n",
               first.census.engine_processes, last.census.engine_processes);
  std::fprintf(out, "  other children: %zu after warm-up (%s), %zu at the end (%s)\n",
               first.census.others.size(), joined(first.census.others).c_str(),
               last.census.others.size(), joined(last.census.others).c_str());
  std::fprintf(out, "  mismatches: %d; rejected calls: %d\n", last.mismatches, last.rejected);
  std::fflush(out);
}

}  // namespace orvexa::soak
