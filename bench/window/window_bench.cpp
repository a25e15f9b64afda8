// Start-up and memory of the program's window against a bare WebKitGTK window, on the X display
// in $DISPLAY (`make bench` starts a virtual one). For each program: the time from exec until
// its window first shows its final content (for the program: the cards), and the memory of the
// program and its engine processes once idle; median of several interleaved runs.
//
//   orvexa-window-bench [--runs N]
#include <X11/Xlib.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/executable_directory.h"
#include "query/parse_interface_report.h"
#include "query/run_interface_report.h"
#include "query/write_interface_list.h"
#include "window_watch.h"
#include "x11_probe/x11_probe.h"

namespace {

using namespace orvexa;
using Milliseconds = std::chrono::duration<double, std::milli>;

struct Contender {
  std::string label;
  std::string file;  // beside this program
  std::vector<std::string> arguments;
  std::string what;  // what its final content is
  std::uint64_t reference = 0;
  std::vector<double> first_content_ms;
  std::vector<double> idle_pss_mib;
  int failed_runs = 0;
};

struct Spread {
  double median = 0, low = 0, high = 0;
};

Spread spread_of(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {median, values.front(), values.back()};
}

int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

void save_picture(const bench::WindowPicture& picture, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << picture.width << ' ' << picture.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(picture.rgb.data()),
            static_cast<std::streamsize>(picture.rgb.size()));
}

// The query alone, as the command runs it: the report tool, decoding, parsing and the reply.
std::string live_reply() {
  const auto report = query::run_interface_report();
  if (!report.ok()) return "[]";
  return query::write_interface_list(
      query::parse_interface_report(report.value(), [](std::string_view) {}));
}

double query_ms() {
  const auto started = std::chrono::steady_clock::now();
  if (live_reply().empty()) std::fprintf(stderr, "empty reply\n");
  return Milliseconds(std::chrono::steady_clock::now() - started).count();
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) runs = std::max(1, std::atoi(argv[2]));
  const x11::DisplayPtr display = x11::open_display("");
  if (!display) {
    std::fprintf(stderr, "orvexa-window-bench needs an X display ($DISPLAY)\n");
    return 2;
  }
  XSetErrorHandler(ignore_x_errors);
  const auto directory = platform::executable_directory();
  if (!directory.ok()) {
    std::fprintf(stderr, "cannot find this program's folder\n");
    return 1;
  }
  const std::filesystem::path bin = directory.value();

  // Both programs keep their engine data in a fresh folder of their own for this run.
  std::string scratch_template =
      (std::filesystem::temp_directory_path() / "orvexa-window-bench-XXXXXX").string();
  if (mkdtemp(scratch_template.data()) == nullptr) return 1;
  const std::filesystem::path scratch = scratch_template;
  for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
    const std::filesystem::path folder = scratch / variable;
    std::filesystem::create_directories(folder);
    setenv(variable, folder.c_str(), 1);
  }

  // The program; the bare window with the same page and the same cards, its calls answered at
  // once without the host (what the page costs by itself); the bare window with a static page.
  std::vector<Contender> contenders = {
      {"orvexa", "orvexa", {}, "cards painted", 0, {}, {}, 0},
      {"bare window, our page", "orvexa-bench-bare-window",
       {"--page", ORVEXA_DIST_DIR, "--reply", live_reply()}, "cards painted", 0, {}, {}, 0},
      {"bare window, static", "orvexa-bench-bare-window", {}, "static page painted", 0, {}, {}, 0},
  };

  // A first run of each finds what its window shows once settled; later runs are timed to it.
  for (Contender& contender : contenders) {
    bench::WatchPlan plan;
    plan.program = (bin / contender.file).string();
    plan.arguments = contender.arguments;
    plan.idle = std::chrono::milliseconds(0);
    const bench::WatchedRun settle = bench::watch_program(display.get(), plan);
    if (!settle.error.empty() || settle.distinct_pictures < 2) {
      std::fprintf(stderr, "%s: %s (%d pictures)\n", contender.label.c_str(),
                   settle.error.empty() ? "never drew its page" : settle.error.c_str(),
                   settle.distinct_pictures);
      return 1;
    }
    contender.reference = settle.final_picture.hash;
    const std::filesystem::path picture =
        bin.parent_path() / ("window-bench-" + std::to_string(&contender - contenders.data()) + ".ppm");
    save_picture(settle.final_picture, picture);
    std::printf("%-22s settled picture: %s\n", contender.label.c_str(), picture.c_str());
  }

  std::vector<double> query_times;
  for (int run = 0; run < runs; ++run) query_times.push_back(query_ms());

  for (int run = 0; run < runs; ++run) {
    for (Contender& contender : contenders) {
      bench::WatchPlan plan;
      plan.program = (bin / contender.file).string();
      plan.arguments = contender.arguments;
      plan.target = contender.reference;
      const bench::WatchedRun timed = bench::watch_program(display.get(), plan);
      if (!timed.error.empty() || !timed.final_content_at || !timed.idle_pss_kib) {
        ++contender.failed_runs;
        std::fprintf(stderr, "%s, run %d: %s\n", contender.label.c_str(), run + 1,
                     timed.error.c_str());
        continue;
      }
      contender.first_content_ms.push_back(Milliseconds(*timed.final_content_at).count());
      contender.idle_pss_mib.push_back(static_cast<double>(*timed.idle_pss_kib) / 1024.0);
      if (timed.exit_status != 0) {
        std::fprintf(stderr, "%s, run %d: exit status %d after closing\n", contender.label.c_str(),
                     run + 1, timed.exit_status.value_or(-1));
      }
    }
  }
  std::filesystem::remove_all(scratch);

  std::printf("\n%d runs each, interleaved; median (min-max)\n", runs);
  std::printf("%-22s %-20s %-28s %s\n", "program", "final content", "exec -> final content",
              "idle PSS, with engine processes");
  for (const Contender& contender : contenders) {
    const Spread time = spread_of(contender.first_content_ms);
    const Spread memory = spread_of(contender.idle_pss_mib);
    std::printf("%-22s %-20s %6.0f ms (%4.0f-%4.0f)       %6.1f MiB (%.1f-%.1f)%s\n",
                contender.label.c_str(), contender.what.c_str(), time.median, time.low, time.high,
                memory.median, memory.low, memory.high,
                contender.failed_runs ? "  (some runs failed)" : "");
  }
  const Spread query = spread_of(query_times);
  std::printf("%-22s %-20s %6.1f ms (%.1f-%.1f)\n", "the query alone", "reply written",
              query.median, query.low, query.high);

  const double ours = spread_of(contenders[0].first_content_ms).median;
  const double page = spread_of(contenders[1].first_content_ms).median;
  const double bare = spread_of(contenders[2].first_content_ms).median;
  const double allowed = 1.15 * (bare + query.median);
  std::printf("\ncards: %.0f ms against 1.15 x (%.0f + %.1f) = %.0f ms allowed: %s (%.2f x)\n", ours,
              bare, query.median, allowed, ours <= allowed ? "within the goal" : "OVER the goal",
              ours / (bare + query.median));
  std::printf("of which the page itself (bare window, our page): %.0f ms; our host and the query: "
              "%+.0f ms\n", page - bare, ours - page);
  const double extra = spread_of(contenders[0].idle_pss_mib).median -
                       spread_of(contenders[2].idle_pss_mib).median;
  const double page_extra = spread_of(contenders[1].idle_pss_mib).median -
                            spread_of(contenders[2].idle_pss_mib).median;
  std::printf("memory: %+.1f MiB against the bare window, 10 MB allowed: %s\n", extra,
              extra * 1.048576 <= 10.0 ? "within the goal" : "OVER the goal");
  std::printf("of which the page itself: %+.1f MiB; our host: %+.1f MiB\n", page_extra,
              extra - page_extra);
  return 0;
}
