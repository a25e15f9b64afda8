#pragma once

#include <string>

#include "common/result.h"
#include "platform/process.h"

namespace orvexa::platform {

// The process that prints the interface report on this platform: the command interpreter
// with "/C" and "chcp 65001 > nul && ipconfig". On Linux the interpreter is our stand-in,
// `orvexa-ipconfig`: see report_tool_path.
Result<ProcessLaunch, ProcessFailure> interface_report_process();

#ifndef _WIN32
// Where the stand-in lies for a program in `executable_directory`: in the installed layout the
// private library folder <prefix>/lib/orvexa beside <prefix>/bin, in the build tree the folder
// of the executable itself. The first that holds the file wins; with neither, the path beside
// the executable, so that a failure to start names the file that was looked for. The search
// path is never consulted.
std::string report_tool_path(const std::string& executable_directory);
#endif

}  // namespace orvexa::platform
