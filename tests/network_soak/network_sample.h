#pragma once

#include "process_census.h"

namespace orvexa::network_soak {

// The figures taken at one point of the run; counts are since the warm-up ended.
struct NetworkSample {
  long notifications = 0;
  long queries = 0;  // runs of the report tool
  int bursts = 0;
  double seconds = 0;
  soak::ProcessCensus census;  // the program and its descendants
};

}  // namespace orvexa::network_soak
