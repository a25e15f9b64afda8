#pragma once

#include <string>

#include "common/result.h"

namespace orvexa::network_soak {

// Reads the program's window through the accessibility tree, as a screen reader does, with the
// accessibility test's reader: its cards must be the records `query` (orvexa-query) gives now,
// in the words of `catalog`. On failure, the reader's account of what it found.
Result<bool, std::string> window_shows_query(const std::string& reader, const std::string& query,
                                             const std::string& catalog);

}  // namespace orvexa::network_soak
