#pragma once

namespace orvexa::platform {

// Makes sure standard input, output and error exist before anything else opens a descriptor.
// A stream a launcher left closed is opened onto the null device; otherwise the next file,
// pipe or display connection the program opens would take its number, and a write meant for
// the stream would land in it.
void open_missing_standard_streams();

}  // namespace orvexa::platform
