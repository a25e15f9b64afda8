// child-hang: keeps its output pipes open and never ends on its own.
#include <windows.h>

int main() {
  for (;;) ::Sleep(INFINITE);
}
