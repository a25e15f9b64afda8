#include <chrono>

#include "platform/executable_directory.h"
#include "platform/report_tool.h"

namespace orvexa::platform {

Result<ProcessLaunch, ProcessFailure> interface_report_process() {
  auto directory = executable_directory();
  if (!directory)
    return Result<ProcessLaunch, ProcessFailure>::failure(std::move(directory).error());
  ProcessLaunch launch;
  launch.program = directory.value() + "/orvexa-ipconfig";
  launch.arguments = {"/C", "chcp 65001 > nul && ipconfig"};
  launch.time_limit = std::chrono::seconds(30);
  return Result<ProcessLaunch, ProcessFailure>::success(std::move(launch));
}

}  // namespace orvexa::platform
