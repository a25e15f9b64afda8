#include "process_table.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>

namespace orvexa::bench {

namespace {

// Name and parent from /proc/<pid>/stat; the name in parentheses may hold spaces and parentheses.
std::optional<ProcessEntry> read_stat(const std::filesystem::path& folder, pid_t pid) {
  std::ifstream stat(folder / "stat");
  std::string line;
  if (!std::getline(stat, line)) return std::nullopt;
  const std::size_t name_start = line.find('(');
  const std::size_t name_end = line.rfind(')');
  if (name_start == std::string::npos || name_end == std::string::npos || name_end < name_start) {
    return std::nullopt;
  }
  std::istringstream rest(line.substr(name_end + 1));
  std::string state;
  ProcessEntry entry;
  if (!(rest >> state >> entry.parent)) return std::nullopt;
  entry.pid = pid;
  entry.name = line.substr(name_start + 1, name_end - name_start - 1);
  return entry;
}

// Whether the environment the process was started with names the bus that started it. Empty for
// a zombie, and unreadable for another user's process: both read as not started by a bus.
bool started_by_bus(const std::filesystem::path& folder) {
  std::ifstream file(folder / "environ", std::ios::binary);
  const std::string environment(std::istreambuf_iterator<char>(file), {});
  const std::string_view variable = "DBUS_STARTER_BUS_TYPE=";
  for (std::size_t start = 0; start < environment.size();) {
    const std::size_t end = environment.find('\0', start);
    if (std::string_view(environment).substr(start).starts_with(variable)) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::vector<ProcessEntry> read_process_table() {
  std::vector<ProcessEntry> table;
  for (const auto& item : std::filesystem::directory_iterator("/proc")) {
    const std::string name = item.path().filename().string();
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || end != name.data() + name.size()) continue;
    if (std::optional<ProcessEntry> entry = read_stat(item.path(), pid)) {
      entry->bus_activated = started_by_bus(item.path());
      table.push_back(std::move(*entry));
    }
  }
  return table;
}

}  // namespace orvexa::bench
