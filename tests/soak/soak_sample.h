#pragma once

#include "process_census.h"

namespace orvexa::soak {

// The figures taken after `refreshes` refreshes.
struct SoakSample {
  int refreshes = 0;
  double seconds = 0;  // since the first refresh
  ProcessCensus census;
  int mismatches = 0;
  int rejected = 0;
};

}  // namespace orvexa::soak
