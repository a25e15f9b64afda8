#pragma once

#include <cstdio>
#include <vector>

#include "soak_sample.h"

namespace orvexa::soak {

// One line of figures.
void print_sample(std::FILE* out, const SoakSample& sample);

// The closing lines, from at least two samples: each memory figure after the warm-up, at the
// end, at most and its trend over the last half, with a levelling verdict for the whole tree and
// for the host; descriptors and children after the warm-up and at the end; mismatches.
void print_summary(std::FILE* out, const std::vector<SoakSample>& samples);

}  // namespace orvexa::soak
