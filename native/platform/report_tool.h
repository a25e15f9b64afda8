#pragma once

#include "common/result.h"
#include "platform/process.h"

namespace orvexa::platform {

// The process that prints the interface report on this platform: the command interpreter
// with "/C" and "chcp 65001 > nul && ipconfig". On Linux the interpreter is our stand-in,
// `orvexa-ipconfig`, beside the running executable.
Result<ProcessLaunch, ProcessFailure> interface_report_process();

}  // namespace orvexa::platform
