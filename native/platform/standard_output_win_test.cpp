/*
 * Checks that text reaches a redirected standard handle byte for byte, and that a write which
 * cannot succeed is dropped without changing the thread's last error. Standard handles belong to
 * the whole process, so each scenario puts the saved one back before the next begins.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/standard_output.h"

namespace orvexa::platform {
namespace {

// Points one standard handle at a pipe for the life of the object.
class RedirectedStandardHandle {
 public:
  explicit RedirectedStandardHandle(DWORD which) : which_(which), saved_(::GetStdHandle(which)) {
    // Asks for a 1 MiB buffer because the tests write everything before they drain on the same
    // thread: with a pipe too small for the 100000 bytes, the write would block forever.
    EXPECT_TRUE(::CreatePipe(&reader_, &writer_, nullptr, 1 << 20));
    ::SetStdHandle(which_, writer_);
  }
  ~RedirectedStandardHandle() {
    ::SetStdHandle(which_, saved_);
    // Null marks an end that drain or close_reader has already closed, so no handle is closed
    // twice.
    if (writer_ != nullptr) ::CloseHandle(writer_);
    if (reader_ != nullptr) ::CloseHandle(reader_);
  }
  void close_reader() {
    ::CloseHandle(reader_);
    reader_ = nullptr;
  }
  std::string drain() {
    ::SetStdHandle(which_, saved_);
    ::CloseHandle(writer_);  // the reader sees the end of data only once the writer is closed
    writer_ = nullptr;
    std::string text;
    char buffer[4096];
    DWORD count = 0;
    while (::ReadFile(reader_, buffer, sizeof buffer, &count, nullptr) && count > 0) {
      text.append(buffer, count);
    }
    return text;
  }

 private:
  DWORD which_;
  HANDLE saved_;
  HANDLE reader_ = nullptr;
  HANDLE writer_ = nullptr;
};

TEST(WriteStandardStreams, WriteTheTextWholeAsBytes) {
  const std::string line = "IPv4 Address: IPv4 地址 . . : 10.0.0.1\r\n";
  {
    RedirectedStandardHandle out(STD_OUTPUT_HANDLE);
    write_standard_output(line);
    write_standard_output(std::string(100000, 'x'));
    EXPECT_EQ(out.drain(), line + std::string(100000, 'x'));
  }
  {
    RedirectedStandardHandle err(STD_ERROR_HANDLE);
    write_standard_error(line);
    EXPECT_EQ(err.drain(), line);
  }
}

TEST(WriteStandardStreams, BrokenPipeOrMissingHandleIsIgnoredAndLeavesTheLastError) {
  {
    RedirectedStandardHandle out(STD_OUTPUT_HANDLE);
    out.close_reader();
    ::SetLastError(ERROR_FILE_EXISTS);
    write_standard_output("nobody reads this\n");
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  }
  const HANDLE saved = ::GetStdHandle(STD_OUTPUT_HANDLE);
  // GetStdHandle gives null when no handle is set and INVALID_HANDLE_VALUE on failure, so both
  // must be skipped.
  for (const HANDLE missing : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
    ::SetStdHandle(STD_OUTPUT_HANDLE, missing);
    ::SetLastError(ERROR_FILE_EXISTS);
    write_standard_output("into the void\n");
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  }
  ::SetStdHandle(STD_OUTPUT_HANDLE, saved);
}

}  // namespace
}  // namespace orvexa::platform
