// child-hang: keeps its output pipes open and never ends on its own.
#include <unistd.h>

int main() {
  for (;;) ::pause();
}
