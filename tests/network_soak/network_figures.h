#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "network_sample.h"

namespace orvexa::network_soak {

// One line of figures.
void print_network_sample(std::FILE* out, const char* when, const NetworkSample& sample);

// The closing lines, from at least two samples: notifications, bursts and queries; each memory
// figure after the warm-up, at the end, at most and its trend per 1000 queries over the last
// half; descriptors and children after the warm-up and at the end.
void print_network_summary(std::FILE* out, const std::vector<NetworkSample>& samples);

// Why the run fails, from its first sample (after the warm-up) and its last: open descriptors,
// engine processes or other children above their first level; private dirty memory of the whole
// tree or of the program alone grown by more than `tolerance_mib`. Empty when it passes.
std::vector<std::string> network_check_failures(const NetworkSample& first,
                                                const NetworkSample& last, int tolerance_mib);

}  // namespace orvexa::network_soak
