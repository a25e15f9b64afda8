#pragma once

#include <string>
#include <vector>

#include "soak_sample.h"

namespace orvexa::soak {

// Why the run fails `--check`, from its first sample (after the warm-up) and its last: open
// descriptors or non-engine child processes above their first level, more engine processes, an
// answer that differed from the direct query or was rejected. Empty when it passes. Memory is
// not judged here.
std::vector<std::string> check_failures(const SoakSample& first, const SoakSample& last);

}  // namespace orvexa::soak
