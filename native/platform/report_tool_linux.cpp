/*
 * Builds the launch description for the interface report: the running executable's folder is
 * looked up, turned into the path of the program to start, and put into a ProcessLaunch with fixed
 * arguments and a 30 second limit.
 */
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/executable_directory.h"
#include "platform/report_tool.h"

namespace orvexa::platform {

std::string report_tool_path(const std::string& executable_directory) {
  const std::filesystem::path directory(executable_directory);
  // From /opt/app/bin this gives /opt/app/lib/orvexa/orvexa-ipconfig. A trailing slash would make
  // parent_path return /opt/app/bin instead.
  const std::filesystem::path installed =
      (directory.parent_path() / "lib" / "orvexa" / "orvexa-ipconfig").lexically_normal();
  if (::access(installed.c_str(), F_OK) == 0) return installed.string();
  return (directory / "orvexa-ipconfig").string();
}

Result<ProcessLaunch, ProcessFailure> interface_report_process() {
  auto directory = executable_directory();
  if (!directory)
    return Result<ProcessLaunch, ProcessFailure>::failure(std::move(directory).error());
  ProcessLaunch launch;
  launch.program = report_tool_path(directory.value());
  launch.arguments = {"/C", "chcp 65001 > nul && ipconfig"};
  launch.time_limit = std::chrono::seconds(30);
  return Result<ProcessLaunch, ProcessFailure>::success(std::move(launch));
}

}  // namespace orvexa::platform
