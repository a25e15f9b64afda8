// Opens the program's window and refreshes it through its page many times, comparing every
// answer with a direct query and printing the process tree's memory, descriptors and children.
#include <algorithm>
#include <chrono>
#include <limits>
#include <cstdio>
#include <vector>

#include "figures_output.h"
#include "main_loop.h"
#include "page_refresh.h"
#include "process_census.h"
#include "reply_check.h"
#include "soak_check.h"
#include "soak_figures.h"
#include "soak_options.h"
#include "soak_window.h"
#include "stop_signals.h"

namespace {

using namespace orvexa::soak;
using Clock = std::chrono::steady_clock;

// Problems printed in full; the rest are only counted.
constexpr int printed_problems = 5;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One refresh through the page, then its answer checked. False, with the reason on standard
// error, when the refresh did not complete.
bool refresh_and_check(SoakWindow& window, PageState& page, SoakSample& progress, std::FILE* out) {
  const int number = progress.refreshes + 1;
  const long replies_before = window.replies().replies;
  auto refreshed = refresh_through_page(window.view(), page, window.replies());
  if (!refreshed) {
    std::fprintf(stderr, "orvexa-soak: refresh %d did not complete: %s\n", number,
                 refreshed.error().c_str());
    return false;
  }
  page = refreshed.value();
  const long answered = window.replies().replies - replies_before;
  if (answered != 1) {
    std::fprintf(stderr, "orvexa-soak: refresh %d got %ld answers instead of one\n", number,
                 answered);
    return false;
  }
  const CommandReply& reply = window.replies().last;
  if (!reply.resolved) ++progress.rejected;
  if (auto problem = reply_problem(reply, page.cards)) {
    if (++progress.mismatches <= printed_problems) {
      std::fprintf(out, "mismatch at refresh %d: %s\n", number, problem->c_str());
    }
  }
  progress.refreshes = number;
  return true;
}

// The refresh the run ends with: the number asked for, but never before `interval` refreshes
// after the first figures, so that a fast machine that is through its refreshes before the
// warm-up's seconds are over still has something to compare.
int last_refresh(const SoakOptions& options, const std::vector<SoakSample>& samples) {
  if (samples.empty()) return std::numeric_limits<int>::max();
  return std::max(options.refreshes, samples.front().refreshes + options.interval);
}

// The first figures once the warm-up is over, then every `interval` refreshes, and last.
bool sample_due(const SoakOptions& options, const std::vector<SoakSample>& samples,
                const SoakSample& progress) {
  if (samples.empty()) {
    return progress.refreshes >= options.warmup && progress.seconds >= options.warmup_seconds;
  }
  return (progress.refreshes - samples.front().refreshes) % options.interval == 0 ||
         progress.refreshes == last_refresh(options, samples) || stop_requested();
}

// The summary, and with --check the verdict as the exit code.
int finish(const SoakOptions& options, const std::vector<SoakSample>& samples, std::FILE* out) {
  if (stop_requested()) {
    std::fprintf(out, "stopped after %d refreshes\n",
                 samples.empty() ? 0 : samples.back().refreshes);
  }
  if (samples.size() < 2) {
    std::fprintf(stderr,
                 "orvexa-soak: the run ended before there was anything to compare; give it "
                 "more refreshes or a shorter warm-up\n");
    return 2;
  }
  print_summary(out, samples);
  if (stop_requested()) return 2;
  if (!options.check) return 0;
  const auto failures = check_failures(samples.front(), samples.back());
  for (const std::string& failure : failures) {
    std::fprintf(out, "check failed: %s\n", failure.c_str());
  }
  if (failures.empty()) std::fprintf(out, "check passed\n");
  std::fflush(out);
  return failures.empty() ? 0 : 1;
}

int run(const SoakOptions& options, std::FILE* out) {
  watch_for_stop_signals();
  const auto opening = Clock::now();
  auto window = SoakWindow::open();
  if (!window) {
    std::fprintf(stderr, "orvexa-soak: %s\n", window.error().c_str());
    return 2;
  }
  auto page = wait_until_page_settled(window.value()->view(), std::chrono::seconds(30));
  if (!page) {
    std::fprintf(stderr, "orvexa-soak: the page did not show its cards: %s\n",
                 page.error().c_str());
    return 2;
  }
  std::fprintf(out, "window open, page settled in %.2f s; %d refreshes (warm-up %d and %d s)\n",
               seconds_since(opening), options.refreshes, options.warmup, options.warmup_seconds);
  std::fflush(out);

  const auto start = Clock::now();
  std::vector<SoakSample> samples;
  SoakSample progress;
  while (progress.refreshes < last_refresh(options, samples) && !stop_requested()) {
    if (!refresh_and_check(*window.value(), page.value(), progress, out)) return 2;
    progress.seconds = seconds_since(start);
    if (!sample_due(options, samples, progress)) continue;
    // Lets the engine finish what the last refresh set going (a frame, shared memory for it)
    // before counting.
    orvexa::e2e::run_loop_for(std::chrono::milliseconds(250));
    progress.census = take_process_census();
    samples.push_back(progress);
    print_sample(out, progress);
  }
  return finish(options, samples, out);
}

}  // namespace

int main(int argc, char** argv) {
  auto options = parse_soak_options(argc, argv);
  if (!options) {
    std::fprintf(stderr, "orvexa-soak: %s\n%s", options.error().c_str(), soak_usage);
    return 2;
  }
  FiguresOutput figures;
  return run(options.value(), figures.stream());
}
