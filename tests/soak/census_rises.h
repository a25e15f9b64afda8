#pragma once

#include <string>
#include <vector>

#include "process_census.h"

namespace orvexa::soak {

// What rose from one census of a process tree to a later one: its open descriptors, its child
// processes other than the engine's (named) and the engine's. Empty when nothing did.
std::vector<std::string> census_rises(const ProcessCensus& before, const ProcessCensus& after);

// "a, b", or "none" for no names.
std::string joined_names(const std::vector<std::string>& names);

}  // namespace orvexa::soak
