#include "platform/child_process_win.h"

#include "platform/system_message.h"
#include "platform/wait_timeout_win.h"

namespace orvexa::platform {

namespace {

ProcessFailure last_error_failure() {
  const int code = static_cast<int>(::GetLastError());
  return {code, system_message(code)};
}

}  // namespace

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    end_tree();
    process_ = std::move(other.process_);
    job_ = std::move(other.job_);
  }
  return *this;
}

Result<int, ProcessFailure> ChildProcess::wait(const Deadline& deadline) {
  using Outcome = Result<int, ProcessFailure>;
  switch (::WaitForSingleObject(process_.get(), wait_timeout(deadline))) {
    case WAIT_OBJECT_0:
      break;
    case WAIT_TIMEOUT:
      return Outcome::failure(timeout_failure(deadline));
    default:
      return Outcome::failure(last_error_failure());
  }
  DWORD exit_code = 0;
  if (!::GetExitCodeProcess(process_.get(), &exit_code)) {
    return Outcome::failure(last_error_failure());
  }
  process_.reset();
  job_.reset();
  // NTSTATUS codes of a crash (0xC0000005 and the like) come out negative.
  return Outcome::success(static_cast<int>(exit_code));
}

void ChildProcess::end_tree() {
  if (!process_.valid()) return;
  if (!job_.valid() || !::TerminateJobObject(job_.get(), 1)) {
    ::TerminateProcess(process_.get(), 1);
  }
  ::WaitForSingleObject(process_.get(), INFINITE);
  process_.reset();
  job_.reset();
}

}  // namespace orvexa::platform
