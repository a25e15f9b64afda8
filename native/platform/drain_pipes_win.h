#pragma once

#include <string>

#include "common/result.h"
#include "platform/child_process_win.h"
#include "platform/deadline.h"
#include "platform/process.h"
#include "platform/unique_handle_win.h"

namespace orvexa::platform {

struct CapturedStreams {
  std::string standard_output;
  std::string standard_error;
};

// Reads both pipes until each reports end of data. Pipes from CreatePipe cannot be read
// asynchronously, so each gets a thread of its own and neither can stall the child while the
// other is full. On a read error or when the deadline passes first, `child` and its job are
// ended (which ends the pipes too) and nothing read so far is returned. Closes both pipes.
Result<CapturedStreams, ProcessFailure> drain_pipes(UniqueHandle standard_output,
                                                    UniqueHandle standard_error,
                                                    ChildProcess& child, const Deadline& deadline);

}  // namespace orvexa::platform
