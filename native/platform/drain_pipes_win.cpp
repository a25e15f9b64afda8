#include "platform/drain_pipes_win.h"

#include <windows.h>

#include <new>

#include "platform/system_message.h"
#include "platform/wait_timeout_win.h"

namespace orvexa::platform {

namespace {

constexpr DWORD kReadChunk = 64 * 1024;
// The reader needs little stack: its buffer lives on the heap.
constexpr SIZE_T kReaderStack = 64 * 1024;

// Reads one pipe to its end on a thread of its own. The thread writes only into this object,
// which therefore stays put and outlives the thread: the destructor waits for it.
class PipeReader {
 public:
  explicit PipeReader(UniqueHandle pipe) : pipe_(std::move(pipe)) {}
  ~PipeReader() { join(); }
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  // Returns 0 or the error that kept the thread from starting.
  DWORD start() {
    thread_ = UniqueHandle(::CreateThread(nullptr, kReaderStack, &PipeReader::run, this,
                                          STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    return thread_.valid() ? 0 : ::GetLastError();
  }

  HANDLE thread() const { return thread_.get(); }

  // Waits for the thread. The writers are expected to be gone by now; a read that is still
  // blocked (a writer outside the child's job) is cancelled, again and again until the thread
  // notices, since a cancel that comes before the read starts is lost.
  void join() {
    if (!thread_.valid()) return;
    while (::WaitForSingleObject(thread_.get(), 100) == WAIT_TIMEOUT) {
      ::CancelSynchronousIo(thread_.get());
    }
    thread_.reset();
    pipe_.reset();
  }

  DWORD error() const { return error_; }
  std::string& bytes() { return bytes_; }

 private:
  static DWORD WINAPI run(void* self) {
    static_cast<PipeReader*>(self)->read_to_end();
    return 0;
  }

  // Exceptions cannot leave a thread's start routine: running out of memory becomes an error.
  void read_to_end() noexcept {
    try {
      for (;;) {
        const std::size_t used = bytes_.size();
        bytes_.resize(used + kReadChunk);
        DWORD count = 0;
        const BOOL read =
            ::ReadFile(pipe_.get(), bytes_.data() + used, kReadChunk, &count, nullptr);
        bytes_.resize(used + count);
        // A read that succeeds, even with nothing (a write of nothing), leaves the pipe open.
        if (read) continue;
        const DWORD code = ::GetLastError();
        // A broken pipe is the pipe's end of data: every writer has closed its end.
        if (code != ERROR_BROKEN_PIPE) error_ = code;
        return;
      }
    } catch (const std::bad_alloc&) {
      error_ = ERROR_NOT_ENOUGH_MEMORY;
    }
  }

  UniqueHandle pipe_;
  UniqueHandle thread_;
  std::string bytes_;
  DWORD error_ = 0;
};

ProcessFailure os_failure(DWORD code) {
  return {static_cast<int>(code), system_message(static_cast<int>(code))};
}

}  // namespace

Result<CapturedStreams, ProcessFailure> drain_pipes(UniqueHandle standard_output,
                                                    UniqueHandle standard_error,
                                                    ChildProcess& child, const Deadline& deadline) {
  using Outcome = Result<CapturedStreams, ProcessFailure>;
  PipeReader output(std::move(standard_output));
  PipeReader error(std::move(standard_error));

  // Every early return ends the child first, so that the readers' pipes end and they can be
  // joined.
  auto fail = [&](ProcessFailure failure) {
    child.end_tree();
    return Outcome::failure(std::move(failure));
  };
  if (const DWORD code = output.start(); code != 0) return fail(os_failure(code));
  if (const DWORD code = error.start(); code != 0) return fail(os_failure(code));

  const HANDLE threads[] = {output.thread(), error.thread()};
  switch (::WaitForMultipleObjects(2, threads, TRUE, wait_timeout(deadline))) {
    case WAIT_OBJECT_0:
    case WAIT_OBJECT_0 + 1:
      break;
    case WAIT_TIMEOUT:
      return fail(timeout_failure(deadline));
    default:
      return fail(os_failure(::GetLastError()));
  }
  output.join();
  error.join();
  for (const PipeReader* reader : {&output, &error}) {
    if (reader->error() != 0) return fail(os_failure(reader->error()));
  }
  return Outcome::success(CapturedStreams{std::move(output.bytes()), std::move(error.bytes())});
}

}  // namespace orvexa::platform
