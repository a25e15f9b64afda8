// child-close-pipes-and-hang: closes standard output and standard error, then never ends.
#include <unistd.h>

int main() {
  ::close(STDOUT_FILENO);
  ::close(STDERR_FILENO);
  for (;;) ::pause();
}
