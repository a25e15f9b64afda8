#pragma once

#include <string>

#include "common/result.h"

namespace orvexa::soak {

// What one soak run does.
struct SoakOptions {
  int refreshes = 3000;  // clicks of the page's refresh button (more when the warm-up outlasts them)
  // The first figures, which later ones are held against, come after at least `warmup`
  // refreshes and `warmup_seconds`: the engine opens some files of its own only after a while.
  int warmup = 50;
  int warmup_seconds = 10;
  int interval = 250;  // refreshes between two lines of figures
  bool check = false;  // exit non-zero when descriptors, processes or replies went wrong
};

// Reads `--refreshes N`, `--warmup N`, `--warmup-seconds S`, `--interval N` and `--check`.
Result<SoakOptions, std::string> parse_soak_options(int argc, char** argv);

inline constexpr char soak_usage[] =
    "usage: orvexa-soak [--refreshes N] [--warmup N] [--warmup-seconds S] [--interval N] "
    "[--check]\n"
    "Opens the program's window and clicks its refresh button N times, comparing every reply\n"
    "with a direct query and printing memory, descriptors and child processes as it goes.\n"
    "The first figures come after the warm-up (default 50 refreshes and 10 s), then every\n"
    "--interval refreshes (default 250) and at the end. A run whose N refreshes are over before\n"
    "the warm-up goes on until --interval refreshes after the first figures.\n"
    "--check: exit 1 when descriptors or non-engine children end above their level after the\n"
    "warm-up, the engine's process count grew, or a reply differed from the direct query or\n"
    "was rejected.\n";

}  // namespace orvexa::soak
