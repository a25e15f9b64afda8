#include "runtime_log_win.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvexa::testing {

RuntimeLog::RuntimeLog() {
  static std::atomic<int> next{0};
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  path_ = std::wstring(folder) + L"orvexa-runtime-sim-" + std::to_wstring(GetCurrentProcessId()) +
          L"-" + std::to_wstring(++next) + L".log";
  DeleteFileW(path_.c_str());
}

RuntimeLog::~RuntimeLog() { DeleteFileW(path_.c_str()); }

std::string RuntimeLog::text() const {
  std::ifstream file(std::filesystem::path(path_), std::ios::binary);
  std::ostringstream all;
  all << file.rdbuf();
  return all.str();
}

std::vector<Event> RuntimeLog::events() const {
  std::vector<Event> events;
  std::istringstream lines(text());
  std::string line;
  while (std::getline(lines, line)) {
    Event event = Event::parse(line, nullptr, false);
    if (!event.is_discarded()) events.push_back(std::move(event));
  }
  return events;
}

std::vector<Event> RuntimeLog::named(const std::string& name) const {
  std::vector<Event> found;
  for (Event& event : events()) {
    if (event.value("event", "") == name) found.push_back(std::move(event));
  }
  return found;
}

std::optional<Event> RuntimeLog::wait_for(const std::string& name, std::size_t count,
                                          const std::function<bool(const Event&)>& wanted,
                                          DWORD timeout_ms) const {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  do {
    std::size_t seen = 0;
    for (const Event& event : named(name)) {
      if ((!wanted || wanted(event)) && ++seen == count) return event;
    }
    Sleep(25);
  } while (GetTickCount64() < deadline);
  return std::nullopt;
}

std::size_t RuntimeLog::index_of(const std::string& name,
                                 const std::function<bool(const Event&)>& wanted) const {
  const std::vector<Event> all = events();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].value("event", "") == name && (!wanted || wanted(all[i]))) return i;
  }
  return std::string::npos;
}

namespace {

// Hands `command` to the message-only window of class `window_class` that `process_id` owns.
bool send_to(const wchar_t* window_class, DWORD process_id, const std::string& command) {
  for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, window_class, nullptr); window != nullptr;
       window = FindWindowExW(HWND_MESSAGE, window, window_class, nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != process_id) continue;
    COPYDATASTRUCT data{};
    data.cbData = static_cast<DWORD>(command.size());
    data.lpData = const_cast<char*>(command.data());
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                               SMTO_ABORTIFHUNG, 5000, &answer) != 0 &&
           answer == TRUE;
  }
  return false;
}

}  // namespace

bool send_runtime_command(DWORD process_id, const std::string& command) {
  return send_to(L"OrvexaRuntimeSimulator", process_id, command);
}

bool send_network_change(DWORD process_id, const std::string& command) {
  return send_to(L"OrvexaNetworkSimulator", process_id, command);
}

}  // namespace orvexa::testing
