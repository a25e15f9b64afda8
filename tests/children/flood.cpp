// child-flood BYTES: writes BYTES bytes of a known pattern to each of standard output and
// standard error, alternating between them in uneven chunks, so a reader that drains only one
// pipe leaves the child blocked on the other. Byte i of stream s (0 out, 1 err) is
// (i % 251) ^ (s * 0x5A).
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

bool write_all(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 64;
  const std::size_t total = std::strtoull(argv[1], nullptr, 10);
  const std::size_t chunk_sizes[2] = {3001, 5003};
  std::size_t done[2] = {0, 0};
  std::vector<unsigned char> chunk;
  while (done[0] < total || done[1] < total) {
    for (int stream = 0; stream < 2; ++stream) {
      std::size_t& offset = done[stream];
      const std::size_t size =
          total - offset < chunk_sizes[stream] ? total - offset : chunk_sizes[stream];
      chunk.resize(size);
      for (std::size_t i = 0; i < size; ++i) {
        chunk[i] = static_cast<unsigned char>(((offset + i) % 251) ^ (stream * 0x5A));
      }
      if (!write_all(stream == 0 ? STDOUT_FILENO : STDERR_FILENO, chunk.data(), size)) return 65;
      offset += size;
    }
  }
  return 0;
}
