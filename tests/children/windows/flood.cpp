// child-flood BYTES: writes BYTES bytes of a known pattern to each of standard output and
// standard error, alternating between them in uneven chunks, so a reader that drains only one
// pipe leaves the child blocked on the other. Byte i of stream s (0 out, 1 err) is
// (i % 251) ^ (s * 0x5A).
#include <windows.h>

#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) return 64;
  const unsigned long long total = std::strtoull(argv[1], nullptr, 10);
  const unsigned long long chunk_sizes[2] = {3001, 5003};
  const HANDLE streams[2] = {::GetStdHandle(STD_OUTPUT_HANDLE), ::GetStdHandle(STD_ERROR_HANDLE)};
  unsigned long long done[2] = {0, 0};
  std::vector<unsigned char> chunk;
  while (done[0] < total || done[1] < total) {
    for (int stream = 0; stream < 2; ++stream) {
      unsigned long long& offset = done[stream];
      const unsigned long long size =
          total - offset < chunk_sizes[stream] ? total - offset : chunk_sizes[stream];
      chunk.resize(size);
      for (unsigned long long i = 0; i < size; ++i) {
        chunk[i] = static_cast<unsigned char>(((offset + i) % 251) ^ (stream * 0x5A));
      }
      DWORD written = 0;
      if (size > 0 && (!::WriteFile(streams[stream], chunk.data(), static_cast<DWORD>(size),
                                    &written, nullptr) ||
                       written != size)) {
        return 65;
      }
      offset += size;
    }
  }
  return 0;
}
