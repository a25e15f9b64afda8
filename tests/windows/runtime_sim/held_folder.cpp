#include "held_folder.h"

#include <windows.h>

#include <filesystem>
#include <fstream>

#include "com_object.h"

namespace orvexa::runtime_sim {

namespace {

// Beside this DLL: the same file for every run of the program in this folder.
std::wstring held_file() {
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&held_file), &self);
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(self, path, MAX_PATH);
  std::wstring folder(path);
  folder.resize(folder.find_last_of(L'\\') + 1);
  return folder + L"held-folder.txt";
}

// Milliseconds on the system clock, which every process shares.
long long system_ms() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return static_cast<long long>((static_cast<unsigned long long>(now.dwHighDateTime) << 32 |
                                 now.dwLowDateTime) /
                                10000);
}

}  // namespace

void hold_folder_after_release(const std::wstring& folder, unsigned ms) {
  std::ofstream file(std::filesystem::path(held_file()), std::ios::trunc);
  file << system_ms() + ms << '\n' << utf8(folder) << '\n';
}

bool folder_held_by_another_instance(const std::wstring& folder) {
  std::ifstream file{std::filesystem::path(held_file())};
  long long until = 0;
  std::string held;
  if (!(file >> until) || !std::getline(file >> std::ws, held)) return false;
  return wide(held) == folder && system_ms() < until;
}

}  // namespace orvexa::runtime_sim
