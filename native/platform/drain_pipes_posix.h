#pragma once

#include <string>

#include "common/result.h"
#include "platform/deadline.h"
#include "platform/process.h"
#include "platform/unique_fd.h"

namespace orvexa::platform {

struct CapturedStreams {
  std::string standard_output;
  std::string standard_error;
};

// Reads both pipes until each reports end of data, waiting on whichever has data next so a
// child never stalls on one full pipe while the other is read. Fails on a read error or when
// the deadline passes first; nothing read so far is returned then. Closes both pipes.
Result<CapturedStreams, ProcessFailure> drain_pipes(UniqueFd standard_output,
                                                    UniqueFd standard_error,
                                                    const Deadline& deadline);

}  // namespace orvexa::platform
