#pragma once

#include <string>

#include "common/result.h"

namespace orvexa::network_soak {

// What one run does, and where its parts are.
struct NetworkSoakOptions {
  std::string program;           // the built orvexa
  std::string report_tool;       // the built orvexa-ipconfig, which the copy's counting script runs
  std::string query;             // orvexa-query, for the records the window must show at the end
  std::string window_reader;     // read_window_tree.py; the window is not read without it
  std::string catalog;           // the catalog of the language the program shows (zh-CN)
  std::string interface = "d0";  // the veth end whose addresses change
  long notifications = 10000;    // after the warm-up
  int burst = 400;               // notifications in one burst of changes
  int pause_ms = 1200;           // between bursts: beyond the program's quiet time (1 s)
  // Every Nth burst drips its changes over about 3 s, beyond the program's bound on a burst
  // (2 s), so that an event comes while changes go on and a change can overtake a query.
  // 0: none.
  int spread_every = 10;
  int warmup_seconds = 5;         // of bursts before the first figures
  long interval = 2000;           // notifications between two lines of figures
  int memory_tolerance_mib = 16;  // allowed growth of private dirty memory, first to last
  bool check = false;             // exit 1 when a check fails
};

Result<NetworkSoakOptions, std::string> parse_network_soak_options(int argc, char** argv);

inline constexpr char network_soak_usage[] =
    "usage: orvexa-network-soak --program ORVEXA --report-tool ORVEXA_IPCONFIG [--query\n"
    "  ORVEXA_QUERY --window-reader READ_WINDOW_TREE_PY --catalog CATALOG_JSON] [--interface "
    "NAME]\n"
    "  [--notifications N] [--burst N] [--pause-ms MS] [--spread-every N] [--warmup-seconds S]\n"
    "  [--interval N] [--memory-tolerance-mib M] [--check]\n"
    "Runs the real program in this network namespace (one of its own: see network_soak.sh)\n"
    "and makes N kernel network notifications after a warm-up, in bursts of --burst with\n"
    "--pause-ms between them, by adding and removing addresses on --interface (default d0).\n"
    "Prints the program's process tree memory, descriptors, children and report tool runs\n"
    "after the warm-up, every --interval notifications and at the end; then makes one last\n"
    "change, waits for the query it brings and reads the window's cards.\n"
    "--check: exit 1 when descriptors or children end above their level after the warm-up,\n"
    "private dirty memory grew by more than --memory-tolerance-mib (default 16), the last\n"
    "change brought no query, the window did not show the last state, or closing the window\n"
    "did not end the program with status 0.\n";

}  // namespace orvexa::network_soak
