#include <pthread.h>

#include "platform/system_message.h"
#include "platform/worker_thread.h"

namespace orvexa::platform {

namespace {

struct WorkerStart {
  std::function<void()> work;
  std::string name;
};

void* run_worker(void* argument) {
  auto* start = static_cast<WorkerStart*>(argument);
  // Thread names are limited to 15 bytes on Linux.
  pthread_setname_np(pthread_self(), start->name.substr(0, 15).c_str());
  start->work();
  return nullptr;
}

Result<ThreadFinished, ThreadFailure> failure(int code) {
  return Result<ThreadFinished, ThreadFailure>::failure({code, system_message(code)});
}

}  // namespace

Result<ThreadFinished, ThreadFailure> run_on_worker_thread(std::size_t stack_bytes,
                                                           const std::string& name,
                                                           std::function<void()> work) {
  pthread_attr_t attributes;
  if (int code = pthread_attr_init(&attributes); code != 0) return failure(code);
  int code = pthread_attr_setstacksize(&attributes, stack_bytes);
  WorkerStart start{std::move(work), name};
  pthread_t thread{};
  if (code == 0) code = pthread_create(&thread, &attributes, run_worker, &start);
  pthread_attr_destroy(&attributes);
  if (code != 0) return failure(code);
  pthread_join(thread, nullptr);
  return Result<ThreadFinished, ThreadFailure>::success({});
}

}  // namespace orvexa::platform
