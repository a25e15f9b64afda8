// child-report-isolation EVENT: describes what it was given, one "name: value" line each: how
// many bytes standard input holds and whether it is a character device (the null device is),
// whether it could signal the event whose handle value the parent passed (it can only if the
// parent's handle was inherited), and whether it has a console window.
#include <windows.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 64;
  std::string report;

  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  char buffer[64];
  DWORD read = 0;
  DWORD total = 0;
  while (::ReadFile(input, buffer, sizeof buffer, &read, nullptr) && read > 0) total += read;
  report += "stdin bytes: " + std::to_string(total) + "\n";
  report += std::string("stdin is a character device: ") +
            (::GetFileType(input) == FILE_TYPE_CHAR ? "yes" : "no") + "\n";

  const auto event = reinterpret_cast<HANDLE>(std::strtoull(argv[1], nullptr, 10));
  report +=
      std::string("parent's event: ") + (::SetEvent(event) ? "inherited" : "not inherited") + "\n";
  report += std::string("console window: ") + (::GetConsoleWindow() ? "yes" : "no") + "\n";

  DWORD written = 0;
  return ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), report.data(),
                     static_cast<DWORD>(report.size()), &written, nullptr)
             ? 0
             : 65;
}
