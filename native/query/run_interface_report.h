#pragma once

#include <string>

#include "common/result.h"
#include "platform/process.h"

namespace orvexa::query {

// Why the report could not be had: a message that begins with "执行ipconfig失败: ".
struct ReportFailure {
  std::string message;
};

using ReportOutcome = Result<std::string, ReportFailure>;

// Runs the system's interface report tool once and returns its decoded standard output.
ReportOutcome run_interface_report();

// Runs `launch` the way run_interface_report runs the report tool: standard error is discarded,
// the exit code is not examined, standard output is decoded.
ReportOutcome run_report_program(const platform::ProcessLaunch& launch);

}  // namespace orvexa::query
