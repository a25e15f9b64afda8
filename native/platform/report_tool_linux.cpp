#include <chrono>

#include "platform/executable_directory.h"
#include "platform/report_tool.h"

namespace orvexa::platform {

Result<ProcessSpec, ProcessFailure> interface_report_process() {
  auto directory = executable_directory();
  if (!directory) return Result<ProcessSpec, ProcessFailure>::failure(std::move(directory).error());
  ProcessSpec spec;
  spec.program = directory.value() + "/orvexa-ipconfig";
  spec.arguments = {"/C", "chcp 65001 > nul && ipconfig"};
  spec.time_limit = std::chrono::seconds(30);
  return Result<ProcessSpec, ProcessFailure>::success(std::move(spec));
}

}  // namespace orvexa::platform
