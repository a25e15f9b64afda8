#include <windows.h>

#include <chrono>
#include <string>

#include "platform/report_tool.h"
#include "platform/system_message.h"
#include "platform/wide_text_win.h"

namespace orvexa::platform {

namespace {

// The system folder, for example C:\Windows\system32, asked for afresh on every call.
Result<std::wstring, ProcessFailure> system_directory() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const UINT length = ::GetSystemDirectoryW(path.data(), static_cast<UINT>(path.size()));
    if (length == 0) {
      const int code = static_cast<int>(::GetLastError());
      return Result<std::wstring, ProcessFailure>::failure({code, system_message(code)});
    }
    // Too small a buffer gives the size needed, the terminating NUL included.
    if (length < path.size()) {
      path.resize(length);
      return Result<std::wstring, ProcessFailure>::success(std::move(path));
    }
    path.resize(length);
  }
}

}  // namespace

Result<ProcessLaunch, ProcessFailure> interface_report_process() {
  auto directory = system_directory();
  if (!directory)
    return Result<ProcessLaunch, ProcessFailure>::failure(std::move(directory).error());
  ProcessLaunch launch;
  // The interpreter of the system folder by its full path: no search order can substitute
  // another cmd.exe, from the working folder or PATH.
  launch.program = to_utf8(directory.value()) + "\\cmd.exe";
  launch.command_name = "cmd";
  launch.arguments = {"/C", "chcp 65001 > nul && ipconfig"};
  launch.time_limit = std::chrono::seconds(30);
  return Result<ProcessLaunch, ProcessFailure>::success(std::move(launch));
}

}  // namespace orvexa::platform
