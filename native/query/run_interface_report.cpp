#include "query/run_interface_report.h"

#include <string>
#include <utility>

#include "platform/report_tool.h"
#include "query/decode_report_bytes.h"

namespace orvexa::query {

namespace {

ReportFailure report_failure(const platform::ProcessFailure& failure) {
  std::string message = "执行ipconfig失败: " + failure.description;
  if (failure.os_error != 0) message += " (os error " + std::to_string(failure.os_error) + ")";
  return {std::move(message)};
}

}  // namespace

ReportOutcome run_interface_report() {
  auto launch = platform::interface_report_process();
  if (!launch) return ReportOutcome::failure(report_failure(launch.error()));
  return run_report_program(launch.value());
}

ReportOutcome run_report_program(const platform::ProcessLaunch& launch) {
  auto run = platform::run_process(launch);
  if (!run) return ReportOutcome::failure(report_failure(run.error()));
  // Standard error and the exit code are deliberately ignored: what the tool printed counts.
  return ReportOutcome::success(decode_report_bytes(run.value().standard_output));
}

}  // namespace orvexa::query
