// child-echo-arguments: writes its command line exactly as it was given, then every argument
// as the system splits it (CommandLineToArgvW), each followed by a NUL byte, in UTF-8.
#include <windows.h>
// shellapi.h needs the declarations of windows.h before it.
#include <shellapi.h>

#include <string>

namespace {

std::string utf8(const wchar_t* text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');  // the NUL comes along
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  return bytes;
}

}  // namespace

int main() {
  const wchar_t* line = ::GetCommandLineW();
  std::string report = utf8(line);
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(line, &count);
  if (arguments == nullptr) return 65;
  for (int i = 0; i < count; ++i) report += utf8(arguments[i]);
  ::LocalFree(arguments);
  DWORD written = 0;
  const BOOL ok = ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), report.data(),
                              static_cast<DWORD>(report.size()), &written, nullptr);
  return ok ? 0 : 65;
}
