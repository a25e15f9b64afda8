#include "event_log.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <mutex>

#include "com_object.h"

namespace orvexa::runtime_sim {

namespace {

const auto loaded_at = std::chrono::steady_clock::now();

HANDLE open_log() {
  wchar_t path[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"ORVEXA_RUNTIME_SIM_LOG", path, MAX_PATH) == 0) {
    return INVALID_HANDLE_VALUE;
  }
  return CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

void log_event(const std::string& name, nlohmann::json fields) {
  static std::mutex writing;
  static const HANDLE file = open_log();
  fields["event"] = name;
  fields["ms"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - loaded_at)
                     .count();
  const std::string line =
      fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::lock_guard lock(writing);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

std::string hresult_text(long result) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
  return text;
}

}  // namespace orvexa::runtime_sim
