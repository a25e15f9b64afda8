// child-write OUT ERR EXIT: writes OUT to standard output and ERR to standard error, then exits
// with EXIT. OUT and ERR are UTF-8 in which \xHH stands for the byte HH, so any bytes can be
// asked for through a command line.
#include <windows.h>
// shellapi.h needs the declarations of windows.h before it.
#include <shellapi.h>

#include <cstdlib>
#include <string>

namespace {

std::string bytes_of(const wchar_t* argument) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, argument, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, argument, -1, text.data(), size, nullptr, nullptr);
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\\x") == 0 && i + 3 < text.size()) {
      bytes += static_cast<char>(std::strtoul(text.substr(i + 2, 2).c_str(), nullptr, 16));
      i += 3;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

bool write_all(DWORD which, const std::string& bytes) {
  DWORD written = 0;
  return bytes.empty() || ::WriteFile(::GetStdHandle(which), bytes.data(),
                                      static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (arguments == nullptr || count != 4) return 64;
  if (!write_all(STD_OUTPUT_HANDLE, bytes_of(arguments[1]))) return 65;
  if (!write_all(STD_ERROR_HANDLE, bytes_of(arguments[2]))) return 65;
  const auto exit_code = static_cast<UINT>(std::wcstoul(arguments[3], nullptr, 10));
  ::ExitProcess(exit_code);
}
