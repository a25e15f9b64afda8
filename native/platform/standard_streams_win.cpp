#include "platform/standard_streams.h"

namespace orvexa::platform {

// A graphical Windows program often has no standard handles at all, and nothing else takes
// their place when they are missing: the writes to them check for a missing handle instead.
void open_missing_standard_streams() {}

}  // namespace orvexa::platform
