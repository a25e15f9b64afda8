/*
 * Turns the soak's samples into printed figures and into reasons to fail. Printing and judging are
 * separate: the summary takes a trend over all samples for each of five memory figures, while the
 * check compares just the two samples it is given. Of the memory figures it judges only private
 * dirty memory, of the tree and of the program; rss and pss are for the reader.
 */
#include "network_figures.h"

#include "census_rises.h"
#include "memory_trend.h"

namespace orvexa::network_soak {

namespace {

double mib(long kib) { return static_cast<double>(kib) / 1024.0; }

// These share one signature so that `trend_of` can take each by pointer, and one loop serves all
// five figures.
long tree_rss(const NetworkSample& sample) { return sample.census.tree.rss_kib; }
long tree_pss(const NetworkSample& sample) { return sample.census.tree.pss_kib; }
long tree_dirty(const NetworkSample& sample) { return sample.census.tree.dirty_kib; }
long own_pss(const NetworkSample& sample) { return sample.census.own.pss_kib; }
long own_dirty(const NetworkSample& sample) { return sample.census.own.dirty_kib; }

// The figure against the queries the program ran: each is a run of the report tool and a new
// list in the page, where a leak would grow.
soak::MemoryTrend trend_of(const std::vector<NetworkSample>& samples,
                           long (*figure)(const NetworkSample&)) {
  std::vector<soak::TrendPoint> points;
  for (const NetworkSample& sample : samples) {
    points.push_back({static_cast<double>(sample.queries), figure(sample)});
  }
  return soak::memory_trend(points);
}

// A slope over a few queries says more about one garbage collection than about a leak.
constexpr double fewest_queries_for_a_slope = 100;

void print_trend(std::FILE* out, const char* name, const soak::MemoryTrend& trend) {
  // No newline yet: one of the two branches below ends the line, with the slope or with the reason
  // there is none.
  std::fprintf(out,
               "  %-10s %6.1f MiB after warm-up, %6.1f at the end, %6.1f at most; last half "
               "%+5.1f MiB",
               name, trend.first_mib, trend.last_mib, trend.max_mib, trend.last_half_growth_mib);
  if (trend.last_half_work >= fewest_queries_for_a_slope) {
    std::fprintf(out, ", %+6.2f ± %.2f MiB per 1000 queries\n", trend.per_1000,
                 trend.per_1000_error);
  } else {
    std::fprintf(out, " (too few queries for a slope)\n");
  }
}

// Rounding to a tenth can hide a small excess: growth from 81920 to 98305 KiB with a tolerance of
// 16 reads "grew by 16.0 MiB (80.0 to 96.0), more than 16 MiB".
std::string grew(const std::string& what, long before_kib, long after_kib, int tolerance_mib) {
  char text[160];
  std::snprintf(text, sizeof text, "%s grew by %.1f MiB (%.1f to %.1f), more than %d MiB",
                what.c_str(), mib(after_kib - before_kib), mib(before_kib), mib(after_kib),
                tolerance_mib);
  return text;
}

}  // namespace

void print_network_sample(std::FILE* out, const char* when, const NetworkSample& sample) {
  const soak::ProcessCensus& census = sample.census;
  std::fprintf(out,
               "%-9s notifications %6ld  bursts %4d  queries %4ld  elapsed %6.1f s  "
               "rss %6.1f MiB  pss %6.1f MiB (dirty %6.1f)  program pss %5.1f MiB (dirty %5.1f)  "
               "fds %3d  engine processes %d  other children %zu\n",
               when, sample.notifications, sample.bursts, sample.queries, sample.seconds,
               mib(census.tree.rss_kib), mib(census.tree.pss_kib), mib(census.tree.dirty_kib),
               mib(census.own.pss_kib), mib(census.own.dirty_kib), census.open_descriptors,
               census.engine_processes, census.others.size());
  // Flushed so that each line shows as the run goes, even when `out` is a pipe or a file, which
  // stdio buffers in blocks.
  std::fflush(out);
}

void print_network_summary(std::FILE* out, const std::vector<NetworkSample>& samples) {
  // The soak takes the first sample as the warm-up ends, with its counts at zero, so the last
  // one's counts are the run's totals. An empty vector has no front or back: the caller must pass
  // samples.
  const NetworkSample& first = samples.front();
  const NetworkSample& last = samples.back();
  // A run with no queries prints 0.0 instead of dividing by zero; 10000 notifications and 50
  // queries give 200.0.
  std::fprintf(out,
               "summary: %ld notifications in %d bursts over %.1f s brought %ld queries (%.1f "
               "notifications a query)\n",
               last.notifications, last.bursts, last.seconds, last.queries,
               last.queries > 0
                   ? static_cast<double>(last.notifications) / static_cast<double>(last.queries)
                   : 0.0);
  print_trend(out, "rss", trend_of(samples, tree_rss));
  print_trend(out, "pss", trend_of(samples, tree_pss));
  print_trend(out, "dirty", trend_of(samples, tree_dirty));
  print_trend(out, "prog pss", trend_of(samples, own_pss));
  print_trend(out, "prog dirty", trend_of(samples, own_dirty));
  std::fprintf(out, "  open descriptors: %d after warm-up, %d at the end\n",
               first.census.open_descriptors, last.census.open_descriptors);
  std::fprintf(out, "  engine processes: %d after warm-up, %d at the end\n",
               first.census.engine_processes, last.census.engine_processes);
  std::fprintf(out, "  other children: %zu after warm-up (%s), %zu at the end (%s)\n",
               first.census.others.size(), soak::joined_names(first.census.others).c_str(),
               last.census.others.size(), soak::joined_names(last.census.others).c_str());
  std::fflush(out);
}

std::vector<std::string> network_check_failures(const NetworkSample& first,
                                                const NetworkSample& last, int tolerance_mib) {
  const soak::ProcessCensus& before = first.census;
  const soak::ProcessCensus& after = last.census;
  std::vector<std::string> failures = soak::census_rises(before, after);
  const long tolerance_kib = tolerance_mib * 1024L;
  // Strictly more: with a tolerance of 16, or 16384 KiB, a tree going from 81920 to 98304 KiB
  // passes and one going to 98305 fails. A fall gives a negative difference and passes.
  if (after.tree.dirty_kib - before.tree.dirty_kib > tolerance_kib) {
    failures.push_back(grew("the process tree's private dirty memory", before.tree.dirty_kib,
                            after.tree.dirty_kib, tolerance_mib));
  }
  // Checked apart from the tree, where growth in the program could be offset by a child that
  // shrank or ended.
  if (after.own.dirty_kib - before.own.dirty_kib > tolerance_kib) {
    failures.push_back(grew("the program's own private dirty memory", before.own.dirty_kib,
                            after.own.dirty_kib, tolerance_mib));
  }
  return failures;
}

}  // namespace orvexa::network_soak
