#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "common/result.h"

namespace orvexa::platform {

struct ThreadFailure {
  int os_error = 0;
  std::string description;  // the system's message for `os_error`
};

struct ThreadFinished {};

// Runs `work` on a new thread with a stack of `stack_bytes` and the name `name`, and waits for it
// to end. Fails only when the thread cannot be created.
Result<ThreadFinished, ThreadFailure> run_on_worker_thread(std::size_t stack_bytes,
                                                           const std::string& name,
                                                           std::function<void()> work);

}  // namespace orvexa::platform
