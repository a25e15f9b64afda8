// Start-up and memory of the program's window against a bare WebKitGTK window and against
// Chromium in app mode, on the X display in $DISPLAY (`make bench` starts a virtual one). For each
// program: the time from exec until its window first shows its final content (for the program:
// the cards), and the memory of the program and all its processes once idle; median of several
// interleaved runs. Run inside a session bus (`make bench` starts one when there is none), as on
// a desktop: the programs then share one accessibility bus.
//
//   orvexa-window-bench [--runs N]
#include <X11/Xlib.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "chromium_app.h"
#include "orphan_reaper.h"
#include "page_server.h"
#include "platform/executable_directory.h"
#include "query/parse_interface_report.h"
#include "query/run_interface_report.h"
#include "query/write_interface_list.h"
#include "standin_portal.h"
#include "window_watch.h"
#include "x11_probe/x11_probe.h"

namespace {

using namespace orvexa;
using Milliseconds = std::chrono::duration<double, std::milli>;

struct Contender {
  std::string label;
  std::string program;
  std::vector<std::string> arguments;
  // For a program that keeps a profile: its arguments with a new profile in the given folder
  // (none when the folder cannot be made), in place of `arguments`.
  std::function<std::vector<std::string>(const std::filesystem::path&)> arguments_with_profile;
  std::string what;          // what its final content is
  bool with_portal = false;  // started with a desktop portal on the session bus
  std::uint64_t reference = 0;
  std::vector<double> first_content_ms;
  std::vector<double> idle_pss_mib;
  std::vector<double> idle_private_mib;
  std::vector<double> idle_processes;
  int failed_runs = 0;
};

struct Spread {
  double median = 0, low = 0, high = 0;
};

Contender make_contender(std::string label, std::string program, std::vector<std::string> arguments,
                         std::string what) {
  Contender made;
  made.label = std::move(label);
  made.program = std::move(program);
  made.arguments = std::move(arguments);
  made.what = std::move(what);
  return made;
}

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

// The stand-in bridge of the bare window with our page: every call answered with `reply` at once.
std::string instant_bridge(const std::string& reply) {
  return "window.__ORVEXA_HOST__ = { invoke: () => Promise.resolve(" + reply + ") };";
}

// Runs the contender once, with a new profile folder under `scratch` when it keeps one.
bench::WatchedRun watch(Display* display, const Contender& contender,
                        const std::filesystem::path& scratch, std::optional<std::uint64_t> target) {
  bench::WatchPlan plan;
  plan.program = contender.program;
  plan.arguments = contender.arguments;
  plan.target = target;
  if (!target) plan.idle = std::chrono::milliseconds(0);
  std::filesystem::path profile;
  if (contender.arguments_with_profile) {
    profile = scratch / "profile";
    plan.arguments = contender.arguments_with_profile(profile);
    if (plan.arguments.empty()) {
      bench::WatchedRun failed;
      failed.error = "cannot make a profile in " + profile.string();
      return failed;
    }
  }
  std::unique_ptr<bench::StandinPortal> portal;
  if (contender.with_portal) {
    portal = bench::StandinPortal::start(ORVEXA_PORTAL_STANDIN, scratch);
    if (!portal) {
      bench::WatchedRun failed;
      failed.error =
          "the stand-in portal did not start (does another portal own its name on this session "
          "bus? `make bench` runs the benchmark in a bus of its own)";
      return failed;
    }
  }
  bench::WatchedRun run = bench::watch_program(display, plan);
  if (!profile.empty()) std::filesystem::remove_all(profile);
  return run;
}

void print_ratio(const char* what, double ours, double chromium, int decimals, const char* unit) {
  std::printf(
      "  %-14s ours %.*f %s, Chromium's %.*f %s: ours is %.2f x Chromium's, Chromium's is "
      "%.2f x ours\n",
      what, decimals, ours, unit, decimals, chromium, unit, ours / chromium, chromium / ours);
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
  if (!bench::adopt_orphans()) {
    std::fprintf(stderr,
                 "cannot adopt orphaned processes: any a program detaches from its own "
                 "tree go uncounted and may outlive it\n");
  }
  const auto directory = platform::executable_directory();
  if (!directory.ok()) {
    std::fprintf(stderr, "cannot find this program's folder\n");
    return 1;
  }
  const std::filesystem::path bin = directory.value();

  // A bus puts these into the environment of each service it starts; kept from the programs, they
  // mark the processes that are the session's.
  unsetenv("DBUS_STARTER_ADDRESS");
  unsetenv("DBUS_STARTER_BUS_TYPE");
  const char* session_bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (session_bus == nullptr || *session_bus == '\0') {
    std::printf(
        "no session bus ($DBUS_SESSION_BUS_ADDRESS is unset): a program may start one of its own "
        "and the accessibility bus, which outlive it; they are not counted as its processes, but "
        "the first program pays for them. Run inside one session bus as a desktop does: "
        "dbus-run-session -- %s\n",
        argv[0]);
  }

  // The programs keep their engine data (Chromium: its crash report store) in a fresh folder of
  // their own for this run; Chromium's profile is made anew for each run besides.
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
  const std::string reply = live_reply();
  const std::string bare_window = bin / "orvexa-bench-bare-window";
  std::vector<Contender> contenders = {
      make_contender("orvexa", bin / "orvexa", {}, "cards painted"),
      make_contender("bare window, our page", bare_window,
                     {"--page", ORVEXA_DIST_DIR, "--reply", reply}, "cards painted"),
      make_contender("bare window, static", bare_window, {}, "static page painted"),
  };

  // What a user might pick instead: the same page and the same instant answers in Chromium's app
  // mode, the way an Electron-style host shows a page, served from loopback HTTP.
  std::unique_ptr<bench::PageServer> page_server;
  if (access(bench::chromium_program, X_OK) != 0) {
    std::printf("no %s: Chromium left out\n", bench::chromium_program);
  } else if (auto started = bench::PageServer::start(ORVEXA_DIST_DIR, instant_bridge(reply));
             !started.ok()) {
    std::printf("Chromium left out: %s\n", started.error().c_str());
  } else {
    page_server = std::move(started).value();
    Contender chromium =
        make_contender("chromium app, our page", bench::chromium_program, {}, "cards painted");
    chromium.arguments_with_profile = [url = page_server->url()](const auto& profile) {
      return bench::make_chromium_profile(profile) ? bench::chromium_app_arguments(url, profile)
                                                   : std::vector<std::string>{};
    };
    contenders.push_back(std::move(chromium));
  }

  // The program again, with the stand-in portal on the bus, whose colour scheme it reads at start
  // ("no preference", so that it paints the same): what reading it costs.
  Contender with_portal =
      make_contender("orvexa, with a portal", bin / "orvexa", {}, "cards painted");
  with_portal.with_portal = true;
  contenders.push_back(std::move(with_portal));

  // A first run of each finds what its window shows once settled; later runs are timed to it.
  for (Contender& contender : contenders) {
    const bench::WatchedRun settle = watch(display.get(), contender, scratch, std::nullopt);
    if (!settle.error.empty() || settle.distinct_pictures < 2) {
      std::fprintf(stderr, "%s: %s (%d pictures)\n", contender.label.c_str(),
                   settle.error.empty() ? "never drew its page" : settle.error.c_str(),
                   settle.distinct_pictures);
      return 1;
    }
    contender.reference = settle.final_picture.hash;
    const std::filesystem::path picture =
        bin.parent_path() /
        ("window-bench-" + std::to_string(&contender - contenders.data()) + ".ppm");
    save_picture(settle.final_picture, picture);
    std::printf("%-22s settled picture: %s\n", contender.label.c_str(), picture.c_str());
  }

  std::vector<double> query_times;
  for (int run = 0; run < runs; ++run) query_times.push_back(query_ms());

  for (int run = 0; run < runs; ++run) {
    for (Contender& contender : contenders) {
      const bench::WatchedRun timed = watch(display.get(), contender, scratch, contender.reference);
      if (timed.killed_after_exit > 0) {
        std::fprintf(stderr,
                     "%s, run %d: %d of its processes still ran after it had ended; "
                     "killed\n",
                     contender.label.c_str(), run + 1, timed.killed_after_exit);
      }
      if (!timed.error.empty() || !timed.final_content_at || !timed.idle_pss_kib) {
        ++contender.failed_runs;
        std::fprintf(stderr, "%s, run %d: %s\n", contender.label.c_str(), run + 1,
                     timed.error.c_str());
        continue;
      }
      contender.first_content_ms.push_back(Milliseconds(*timed.final_content_at).count());
      contender.idle_pss_mib.push_back(static_cast<double>(*timed.idle_pss_kib) / 1024.0);
      contender.idle_private_mib.push_back(static_cast<double>(timed.idle_private_dirty_kib) /
                                           1024.0);
      contender.idle_processes.push_back(timed.idle_processes);
      if (timed.exit_status != 0) {
        std::fprintf(stderr, "%s, run %d: exit status %d after closing\n", contender.label.c_str(),
                     run + 1, timed.exit_status.value_or(-1));
      }
    }
  }
  page_server.reset();
  bench::end_all_children();  // a session bus that a program started for want of one
  std::filesystem::remove_all(scratch);

  std::printf(
      "\n%d runs each, interleaved; median (min-max). Memory once idle, summed over the program "
      "and all its processes\n"
      "(not the session's bus processes: dbus-daemon, the accessibility bus and its registry).\n"
      "  PSS divides each shared page among the processes that map it, so it moves with whatever "
      "else maps the same libraries.\n"
      "  private: the dirty pages no other process maps (heap, stacks, written data), the "
      "program's own.\n",
      runs);
  std::printf("%-22s %-20s %-26s %-26s %-26s %s\n", "program", "final content",
              "exec -> final content", "idle PSS", "idle private", "processes");
  for (const Contender& contender : contenders) {
    const Spread time = spread_of(contender.first_content_ms);
    const Spread pss = spread_of(contender.idle_pss_mib);
    const Spread own = spread_of(contender.idle_private_mib);
    const Spread processes = spread_of(contender.idle_processes);
    std::printf(
        "%-22s %-20s %6.0f ms (%4.0f-%4.0f)     %6.1f MiB (%5.1f-%5.1f) %6.1f MiB (%5.1f-%5.1f) "
        "%4.0f (%.0f-%.0f)%s\n",
        contender.label.c_str(), contender.what.c_str(), time.median, time.low, time.high,
        pss.median, pss.low, pss.high, own.median, own.low, own.high, processes.median,
        processes.low, processes.high, contender.failed_runs ? "  (some runs failed)" : "");
  }
  const Spread query = spread_of(query_times);
  std::printf("%-22s %-20s %6.1f ms (%.1f-%.1f)\n", "the query alone", "reply written",
              query.median, query.low, query.high);

  const double ours = spread_of(contenders[0].first_content_ms).median;
  const double page = spread_of(contenders[1].first_content_ms).median;
  const double bare = spread_of(contenders[2].first_content_ms).median;
  const double allowed = 1.15 * (bare + query.median);
  std::printf("\ncards: %.0f ms against 1.15 x (%.0f + %.1f) = %.0f ms allowed: %s (%.2f x)\n",
              ours, bare, query.median, allowed,
              ours <= allowed ? "within the goal" : "OVER the goal", ours / (bare + query.median));
  std::printf(
      "of which the page itself (bare window, our page): %.0f ms; our host and the query: "
      "%+.0f ms\n",
      page - bare, ours - page);
  const double extra =
      spread_of(contenders[0].idle_pss_mib).median - spread_of(contenders[2].idle_pss_mib).median;
  const double page_extra =
      spread_of(contenders[1].idle_pss_mib).median - spread_of(contenders[2].idle_pss_mib).median;
  std::printf("memory: %+.1f MiB against the bare window, 10 MB allowed: %s\n", extra,
              extra * 1.048576 <= 10.0 ? "within the goal" : "OVER the goal");
  std::printf("of which the page itself: %+.1f MiB; our host: %+.1f MiB\n", page_extra,
              extra - page_extra);
  const double private_extra = spread_of(contenders[0].idle_private_mib).median -
                               spread_of(contenders[2].idle_private_mib).median;
  const double private_page_extra = spread_of(contenders[1].idle_private_mib).median -
                                    spread_of(contenders[2].idle_private_mib).median;
  std::printf(
      "private memory: %+.1f MiB against the bare window; the page itself %+.1f MiB, "
      "our host %+.1f MiB\n",
      private_extra, private_page_extra, private_extra - private_page_extra);

  const Contender& portal = contenders.back();
  std::printf(
      "\nwith the stand-in portal on the bus (its colour scheme read at start): %.0f ms "
      "against %.0f ms without (%+.0f ms)\n",
      spread_of(portal.first_content_ms).median, ours,
      spread_of(portal.first_content_ms).median - ours);

  if (contenders.size() > 4) {
    const Contender& chromium = contenders[3];
    std::printf("\nagainst Chromium in app mode, the same page and the same instant answers:\n");
    print_ratio("exec -> cards", ours, spread_of(chromium.first_content_ms).median, 0, "ms");
    print_ratio("idle PSS", spread_of(contenders[0].idle_pss_mib).median,
                spread_of(chromium.idle_pss_mib).median, 1, "MiB");
    print_ratio("idle private", spread_of(contenders[0].idle_private_mib).median,
                spread_of(chromium.idle_private_mib).median, 1, "MiB");
  }
  return 0;
}
