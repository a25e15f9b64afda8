// Runs the real program in a network namespace of its own and makes many kernel network
// notifications in bursts, printing the program's process tree memory, descriptors, children
// and report tool runs after a warm-up, as it goes and at the end; then checks that they came
// back, that the window follows the last change and that closing it ends the program cleanly.
#include <net/if.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "change_bursts.h"
#include "counting_program_folder.h"
#include "network_figures.h"
#include "network_soak_options.h"
#include "watched_program.h"
#include "window_reading.h"

namespace {

using namespace orvexa::network_soak;
using Clock = std::chrono::steady_clock;

// 10.99.0.1: outside the range the bursts use, so only the last change brings it.
constexpr std::uint32_t last_address = (10u << 24) | (99u << 16) | 1u;
constexpr auto settle_time = std::chrono::seconds(30);

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The soak adds and removes addresses: never in the machine's own network. Its namespace is
// not the first process's (when that one may be looked at) and holds only the loopback and the
// veth pair network_soak.sh made.
std::optional<std::string> not_a_network_of_its_own(const std::string& interface) {
  struct stat own {
  }, first{};
  if (stat("/proc/self/ns/net", &own) == 0 && stat("/proc/1/ns/net", &first) == 0 &&
      own.st_ino == first.st_ino) {
    return "this is the machine's own network";
  }
  struct if_nameindex* names = if_nameindex();
  if (names == nullptr) return "cannot list the network interfaces";
  std::string others;
  for (const struct if_nameindex* name = names; name->if_index != 0; ++name) {
    const std::string_view found = name->if_name;
    if (found != "lo" && found != interface && found != "d1") others += " " + std::string(found);
  }
  if_freenameindex(names);
  if (!others.empty()) return "this network has interfaces of others:" + others;
  return std::nullopt;
}

int fail(const std::string& why) {
  std::fprintf(stderr, "orvexa-network-soak: %s\n", why.c_str());
  return 2;
}

struct Progress {
  long notifications = 0;
  int bursts = 0;
};

// One burst, then the pause after it.
orvexa::Result<long, std::string> burst_and_pause(ChangeBursts& bursts,
                                                  const NetworkSoakOptions& options,
                                                  Progress& progress) {
  const int number = progress.bursts + 1;
  const bool spread = options.spread_every > 0 && number % options.spread_every == 0;
  auto made = bursts.burst(options.burst, spread);
  if (!made) return made;
  progress.notifications += made.value();
  progress.bursts = number;
  std::this_thread::sleep_for(std::chrono::milliseconds(options.pause_ms));
  return made;
}

NetworkSample sample_of(const WatchedProgram& program, const Progress& progress, long queries,
                        Clock::time_point start) {
  return {.notifications = progress.notifications,
          .queries = queries,
          .bursts = progress.bursts,
          .seconds = seconds_since(start),
          .census = orvexa::soak::take_process_census(program.pid())};
}

// The last change must bring a query that reports it, and the window must show it.
std::vector<std::string> last_change_failures(const NetworkSoakOptions& options,
                                              const CountingProgramFolder& folder,
                                              long queries_before, std::FILE* out) {
  std::vector<std::string> failures;
  const long queries = folder.queries() - queries_before;
  if (queries >= 1) {
    std::fprintf(out, "  queries the last change brought: %ld\n", queries);
  } else {
    failures.push_back("the last change brought no query");
  }
  if (folder.last_report().find(dotted(last_address)) == std::string::npos) {
    failures.push_back("the last report does not hold the last change's " + dotted(last_address));
  }
  if (!options.window_reader.empty()) {
    auto read = window_shows_query(options.window_reader, options.query, options.catalog);
    if (read) {
      std::fprintf(out, "  the window's accessibility tree shows the cards of the last state\n");
    } else {
      failures.push_back(read.error());
    }
  }
  return failures;
}

int run(const NetworkSoakOptions& options, std::FILE* out) {
  if (auto why = not_a_network_of_its_own(options.interface)) {
    return fail(*why + "; run it through network_soak.sh, which makes a network of its own");
  }
  auto folder = CountingProgramFolder::make(options.program, options.report_tool);
  if (!folder) return fail(folder.error());
  auto bursts = ChangeBursts::open(options.interface);
  if (!bursts) return fail(bursts.error());
  const auto opening = Clock::now();
  auto program = WatchedProgram::start(folder.value());
  if (!program) return fail(program.error());
  std::fprintf(out, "window open with its first list in %.2f s\n", seconds_since(opening));

  Progress warmup;
  const auto warmup_start = Clock::now();
  while (seconds_since(warmup_start) < options.warmup_seconds) {
    if (auto made = burst_and_pause(bursts.value(), options, warmup); !made) {
      return fail(made.error());
    }
  }
  if (auto settled = program.value().settle(settle_time); !settled) return fail(settled.error());
  std::fprintf(out, "warm-up: %ld notifications in %d bursts brought %ld queries\n",
               warmup.notifications, warmup.bursts, folder.value().queries());

  const long queries_at_start = folder.value().queries();
  const auto start = Clock::now();
  Progress progress;
  std::vector<NetworkSample> samples{sample_of(program.value(), progress, 0, start)};
  print_network_sample(out, "start", samples.back());
  long next_line = options.interval;
  while (progress.notifications < options.notifications) {
    if (auto made = burst_and_pause(bursts.value(), options, progress); !made) {
      return fail(made.error());
    }
    if (progress.notifications < next_line) continue;
    next_line += options.interval;
    // Taken while the program may still be busy with the last burst: in the trend, not judged.
    samples.push_back(
        sample_of(program.value(), progress, folder.value().queries() - queries_at_start, start));
    print_network_sample(out, "running", samples.back());
  }

  // The last burst's pause outlasted the program's quiet time, so its event has gone; only the
  // last change's queries can report the last address.
  const long queries_before_last = folder.value().queries();
  auto last = bursts.value().add(last_address);
  if (!last) return fail(last.error());
  progress.notifications += last.value();
  if (auto settled = program.value().settle(settle_time); !settled) return fail(settled.error());
  samples.push_back(
      sample_of(program.value(), progress, folder.value().queries() - queries_at_start, start));
  print_network_sample(out, "end", samples.back());
  print_network_summary(out, samples);
  if (bursts.value().overflows() > 0) {
    std::fprintf(out, "  the soak's own count missed notifications %ld times (queue full)\n",
                 bursts.value().overflows());
  }

  std::vector<std::string> failures =
      network_check_failures(samples.front(), samples.back(), options.memory_tolerance_mib);
  for (std::string& failure :
       last_change_failures(options, folder.value(), queries_before_last, out)) {
    failures.push_back(std::move(failure));
  }
  if (!program.value().running()) failures.push_back("the program is no longer running");
  auto closed = program.value().close();
  if (!closed) {
    failures.push_back(closed.error());
  } else if (!WIFEXITED(closed.value()) || WEXITSTATUS(closed.value()) != 0) {
    failures.push_back("closing the window ended the program with wait status " +
                       std::to_string(closed.value()) + ": " + program.value().errors());
  } else {
    std::fprintf(out, "  closing the window ended the program with status 0\n");
  }
  for (const std::string& failure : failures) {
    std::fprintf(out, "check failed: %s\n", failure.c_str());
  }
  if (failures.empty()) std::fprintf(out, "check passed\n");
  std::fflush(out);
  return options.check && !failures.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  auto options = parse_network_soak_options(argc, argv);
  if (!options) {
    std::fprintf(stderr, "orvexa-network-soak: %s\n%s", options.error().c_str(),
                 network_soak_usage);
    return 2;
  }
  return run(options.value(), stdout);
}
