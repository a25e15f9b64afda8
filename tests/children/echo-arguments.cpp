// child-echo-arguments: writes every argv entry, argv[0] included, each followed by a NUL byte.
#include <unistd.h>

#include <cstring>

int main(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) {
    if (::write(STDOUT_FILENO, argv[i], std::strlen(argv[i]) + 1) < 0) return 65;
  }
  return 0;
}
