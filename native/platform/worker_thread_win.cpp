#include <windows.h>

#include "platform/system_message.h"
#include "platform/thread_description_win.h"
#include "platform/unique_handle_win.h"
#include "platform/worker_thread.h"

namespace orvexa::platform {

namespace {

struct WorkerStart {
  std::function<void()> work;
};

DWORD WINAPI run_worker(void* argument) {
  static_cast<WorkerStart*>(argument)->work();
  return 0;
}

}  // namespace

Result<ThreadFinished, ThreadFailure> run_on_worker_thread(std::size_t stack_bytes,
                                                           const std::string& name,
                                                           std::function<void()> work) {
  WorkerStart start{std::move(work)};
  // The size is the stack's reservation, not its first commit.
  UniqueHandle thread(CreateThread(nullptr, stack_bytes, run_worker, &start,
                                   CREATE_SUSPENDED | STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  if (!thread.valid()) {
    const int code = static_cast<int>(GetLastError());
    return Result<ThreadFinished, ThreadFailure>::failure({code, system_message(code)});
  }
  set_thread_description(thread.get(), name);
  ResumeThread(thread.get());
  WaitForSingleObject(thread.get(), INFINITE);
  return Result<ThreadFinished, ThreadFailure>::success({});
}

}  // namespace orvexa::platform
