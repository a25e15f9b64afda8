// child-hang-in-grandchild PIDFILE: starts a grandchild (itself, with no argument) that
// inherits the output pipes and never ends, writes the grandchild's process id to PIDFILE and
// exits at once.
#include <windows.h>

#include <string>

int main(int argc, char** argv) {
  if (argc == 1) {
    for (;;) ::Sleep(INFINITE);
  }
  if (argc != 2) return 64;
  wchar_t self[MAX_PATH];
  if (::GetModuleFileNameW(nullptr, self, MAX_PATH) == 0) return 65;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION created{};
  std::wstring line = L"grandchild";
  if (!::CreateProcessW(self, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &created)) {
    return 65;
  }
  ::CloseHandle(created.hThread);
  ::CloseHandle(created.hProcess);
  const std::string text = std::to_string(created.dwProcessId);
  const HANDLE file = ::CreateFileA(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 65;
  DWORD written = 0;
  const BOOL ok =
      ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  ::CloseHandle(file);
  return ok ? 0 : 65;
}
