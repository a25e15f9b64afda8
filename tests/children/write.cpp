// child-write OUT ERR EXIT: writes OUT to standard output and ERR to standard error, then exits
// with status EXIT, or ends itself with SIGTERM when EXIT is "term".
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 4) return 64;
  if (::write(STDOUT_FILENO, argv[1], std::strlen(argv[1])) < 0) return 65;
  if (::write(STDERR_FILENO, argv[2], std::strlen(argv[2])) < 0) return 65;
  if (std::strcmp(argv[3], "term") == 0) std::raise(SIGTERM);
  return std::atoi(argv[3]);
}
