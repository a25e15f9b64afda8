// child-hang-in-grandchild PIDFILE: starts a grandchild that inherits the output pipes and
// never ends, writes the grandchild's pid to PIDFILE and exits at once.
#include <fcntl.h>
#include <unistd.h>

#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 64;
  const pid_t grandchild = ::fork();
  if (grandchild < 0) return 65;
  if (grandchild == 0) {
    for (;;) ::pause();
  }
  const std::string text = std::to_string(grandchild);
  const int file = ::open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (file < 0 || ::write(file, text.data(), text.size()) < 0) return 65;
  ::close(file);
  return 0;
}
