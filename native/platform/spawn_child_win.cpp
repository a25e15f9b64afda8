#include <windows.h>

#include <memory>
#include <string>

#include "platform/child_process_win.h"
#include "platform/command_line_win.h"
#include "platform/system_message.h"
#include "platform/wide_text_win.h"

namespace orvexa::platform {

namespace {

using SpawnOutcome = Result<SpawnedChild, ProcessFailure>;

ProcessFailure last_error_failure() {
  const int code = static_cast<int>(::GetLastError());
  return {code, system_message(code)};
}

struct Pipe {
  UniqueHandle read_end;
  UniqueHandle write_end;
};

// Both ends start out not inheritable; the child's end is made inheritable just before the child
// is created, and the handle list keeps it from any other child.
Result<Pipe, ProcessFailure> make_pipe() {
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!::CreatePipe(&read_end, &write_end, nullptr, 0)) {
    return Result<Pipe, ProcessFailure>::failure(last_error_failure());
  }
  Pipe pipe{UniqueHandle(read_end), UniqueHandle(write_end)};
  if (!::SetHandleInformation(pipe.write_end.get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
    return Result<Pipe, ProcessFailure>::failure(last_error_failure());
  }
  return Result<Pipe, ProcessFailure>::success(std::move(pipe));
}

Result<UniqueHandle, ProcessFailure> open_null_device() {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  UniqueHandle null_device(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         &inheritable, OPEN_EXISTING, 0, nullptr));
  if (!null_device.valid())
    return Result<UniqueHandle, ProcessFailure>::failure(last_error_failure());
  return Result<UniqueHandle, ProcessFailure>::success(std::move(null_device));
}

// The attribute list that names the only handles the child inherits.
class InheritedHandleList {
 public:
  InheritedHandleList() = default;
  ~InheritedHandleList() {
    if (initialised_) ::DeleteProcThreadAttributeList(get());
  }
  InheritedHandleList(const InheritedHandleList&) = delete;
  InheritedHandleList& operator=(const InheritedHandleList&) = delete;

  // `handles` must stay where it is until the child has been created.
  bool set(HANDLE* handles, std::size_t count) {
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_ = std::make_unique<unsigned char[]>(size);
    if (!::InitializeProcThreadAttributeList(get(), 1, 0, &size)) return false;
    initialised_ = true;
    return ::UpdateProcThreadAttribute(get(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles,
                                       count * sizeof(HANDLE), nullptr, nullptr) != FALSE;
  }
  LPPROC_THREAD_ATTRIBUTE_LIST get() {
    return reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.get());
  }

 private:
  std::unique_ptr<unsigned char[]> storage_;
  bool initialised_ = false;
};

}  // namespace

Result<SpawnedChild, ProcessFailure> spawn_child(const ProcessLaunch& launch) {
  auto application = to_wide(launch.program);
  if (!application) return SpawnOutcome::failure(std::move(application).error());
  auto line = command_line(launch);
  if (!line) return SpawnOutcome::failure(std::move(line).error());
  auto wide_line = to_wide(line.value());
  if (!wide_line) return SpawnOutcome::failure(std::move(wide_line).error());
  // CreateProcessW may write into the command line, so it gets a buffer of its own.
  std::wstring& writable_line = wide_line.value();

  auto output = make_pipe();
  if (!output) return SpawnOutcome::failure(std::move(output).error());
  auto error = make_pipe();
  if (!error) return SpawnOutcome::failure(std::move(error).error());
  auto input = open_null_device();
  if (!input) return SpawnOutcome::failure(std::move(input).error());

  HANDLE inherited[] = {input.value().get(), output.value().write_end.get(),
                        error.value().write_end.get()};
  InheritedHandleList handle_list;
  if (!handle_list.set(inherited, 3)) return SpawnOutcome::failure(last_error_failure());

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = inherited[0];
  startup.StartupInfo.hStdOutput = inherited[1];
  startup.StartupInfo.hStdError = inherited[2];
  startup.lpAttributeList = handle_list.get();

  // Without a job the child still runs; a timeout then ends the child alone.
  UniqueHandle job(::CreateJobObjectW(nullptr, nullptr));

  // Suspended until it is in the job, so that nothing it starts can escape the job.
  PROCESS_INFORMATION created{};
  if (!::CreateProcessW(application.value().c_str(), writable_line.data(), nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW | CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                        nullptr, &startup.StartupInfo, &created)) {
    return SpawnOutcome::failure(last_error_failure());
  }
  UniqueHandle main_thread(created.hThread);
  if (job.valid() && !::AssignProcessToJobObject(job.get(), created.hProcess)) job.reset();
  ChildProcess child(UniqueHandle(created.hProcess), std::move(job));
  if (::ResumeThread(main_thread.get()) == static_cast<DWORD>(-1)) {
    return SpawnOutcome::failure(last_error_failure());
  }
  // The parent's copies of the child's ends close here, so the pipes end when the child's do.
  return SpawnOutcome::success(SpawnedChild{std::move(child), std::move(output.value().read_end),
                                            std::move(error.value().read_end)});
}

}  // namespace orvexa::platform
