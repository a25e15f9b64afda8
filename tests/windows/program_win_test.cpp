// The real orvexa.exe under Wine on a virtual display. Wine has no WebView2 runtime, so the
// program must end the way it ends wherever the runtime is missing: the "Failed to setup app: "
// report on standard error and the fail-fast stop, with nothing of it left running.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/unique_handle_win.h"

namespace {

using orvexa::platform::UniqueHandle;

std::wstring program_beside_this_one(const wchar_t* name) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  folder.resize(folder.find_last_of(L"\\/") + 1);
  return folder + name;
}

struct ProgramRun {
  DWORD exit_code = STILL_ACTIVE;
  std::string standard_error;
  DWORD left_running = 0;  // processes of its job still alive after it ended
};

// Starts the program in a job of its own with standard error on a pipe, waits up to a minute
// for it to end, and collects what it wrote.
ProgramRun run_program(const std::wstring& command_line) {
  ProgramRun run;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_raw = nullptr, write_raw = nullptr;
  EXPECT_TRUE(CreatePipe(&read_raw, &write_raw, &inherit, 1 << 16));
  UniqueHandle read_end(read_raw), write_end(write_raw);
  SetHandleInformation(read_end.get(), HANDLE_FLAG_INHERIT, 0);
  UniqueHandle null_device(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                                       0, nullptr));

  UniqueHandle job(CreateJobObjectW(nullptr, nullptr));
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_device.get();
  startup.hStdOutput = null_device.get();
  startup.hStdError = write_end.get();
  PROCESS_INFORMATION process{};
  std::wstring writable = command_line;
  const std::wstring program = program_beside_this_one(L"orvexa.exe");
  if (!CreateProcessW(program.c_str(), writable.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                      nullptr, nullptr, &startup, &process)) {
    ADD_FAILURE() << "cannot start orvexa.exe: error " << GetLastError();
    return run;
  }
  UniqueHandle process_handle(process.hProcess), thread(process.hThread);
  AssignProcessToJobObject(job.get(), process_handle.get());
  ResumeThread(thread.get());
  write_end.reset();

  EXPECT_EQ(WaitForSingleObject(process_handle.get(), 60000), WAIT_OBJECT_0) << "still running";
  GetExitCodeProcess(process_handle.get(), &run.exit_code);
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(read_end.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
    run.standard_error.append(buffer, got);
  }
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
  if (QueryInformationJobObject(job.get(), JobObjectBasicAccountingInformation, &accounting,
                                sizeof accounting, nullptr)) {
    run.left_running = accounting.ActiveProcesses;
  }
  if (run.exit_code == STILL_ACTIVE) TerminateJobObject(job.get(), 1);
  return run;
}

TEST(ProgramWithoutWebViewRuntime, EndsThroughTheFatalStopWithTheSetupReport) {
  // Arguments are not the program's to read: with or without them it ends the same way.
  for (const std::wstring command_line : {L"orvexa", L"orvexa --help /? C:\\nothing \"two words\""}) {
    const ProgramRun run = run_program(command_line);
    SCOPED_TRACE(run.standard_error);
    EXPECT_NE(run.standard_error.find("Failed to setup app: "), std::string::npos);
    EXPECT_NE(run.standard_error.find("WebView2"), std::string::npos) << "names what is missing";
    // One report, no second line of its own after the reason.
    EXPECT_EQ(run.standard_error.find("Failed to setup app: "),
              run.standard_error.rfind("Failed to setup app: "));
    // A fail-fast stop leaves an exception status, never an ordinary one.
    EXPECT_NE(run.exit_code, STILL_ACTIVE);
    EXPECT_NE(run.exit_code, 0u);
    EXPECT_NE(run.exit_code, 101u);
    EXPECT_GE(run.exit_code, 0xC0000000u) << std::hex << run.exit_code;
    EXPECT_EQ(run.left_running, 0u);
  }
}

}  // namespace
