// child-close-pipes-and-hang: closes standard output and standard error, then never ends.
#include <windows.h>

int main() {
  ::CloseHandle(::GetStdHandle(STD_OUTPUT_HANDLE));
  ::CloseHandle(::GetStdHandle(STD_ERROR_HANDLE));
  for (;;) ::Sleep(INFINITE);
}
