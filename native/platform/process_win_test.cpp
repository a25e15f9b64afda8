#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/executable_directory.h"
#include "platform/process.h"
#include "platform/test_environment_win.h"

namespace orvexa::platform {
namespace {

using namespace std::chrono_literals;

// The test programs are built into the folder of this test executable.
std::string child_program(const std::string& name) {
  auto directory = executable_directory();
  EXPECT_TRUE(directory.ok());
  return directory.value() + "\\child-" + name + ".exe";
}

ProcessLaunch child_launch(const std::string& name, std::vector<std::string> arguments = {},
                           std::chrono::milliseconds limit = 20s) {
  ProcessLaunch launch;
  launch.program = child_program(name);
  launch.arguments = std::move(arguments);
  launch.time_limit = limit;
  return launch;
}

// The values of every handle this process holds open. GetProcessHandleCount would be simpler,
// but Wine reports zero for it; asking about every possible value works on both.
std::vector<std::uintptr_t> open_handle_values() {
  std::vector<std::uintptr_t> values;
  for (std::uintptr_t value = 4; value < 16384; value += 4) {
    DWORD flags = 0;
    if (::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) values.push_back(value);
  }
  return values;
}

// True once the process `id` has ended; waits up to five seconds for that.
bool process_ends_soon(DWORD id) {
  const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, id);
  if (process == nullptr) return true;  // already gone
  const bool ended = ::WaitForSingleObject(process, 5000) == WAIT_OBJECT_0;
  ::CloseHandle(process);
  return ended;
}

std::string flood_pattern(std::size_t size, int stream) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>(((i % 251) ^ static_cast<std::size_t>(stream * 0x5A)) & 0xFF);
  }
  return bytes;
}

std::size_t first_difference(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

// Every path through run_process, failures included, must close every handle it opened: the
// pipes, the null device, the job, the process and thread handles and the readers' threads.
class RunProcessTest : public ::testing::Test {
 protected:
  // Handles that are opened once and kept for good are opened before any count: GoogleTest's
  // per-thread trace list keeps one from its first use on.
  static void SetUpTestSuite() { SCOPED_TRACE("opens the trace list"); }

  void SetUp() override {
    handles_before_ = open_handle_values();
    ASSERT_FALSE(handles_before_.empty()) << "no handle found: the leak check would be blind";
  }
  void TearDown() override {
    EXPECT_EQ(open_handle_values(), handles_before_) << "a handle leaked or was closed twice";
  }

 private:
  std::vector<std::uintptr_t> handles_before_;
};

TEST_F(RunProcessTest, OutputStreamsAndExitCodeAreReportedAsWrittenNotJudged) {
  struct Case {
    std::string out, err, exit;
    int expected_code;
  };
  const Case cases[] = {
      {"report\r\n", "", "0", 0},
      {"", "only errors\n", "0", 0},
      {"partial report\n", "warning\n", "3", 3},
      {"x", "", "255", 255},
      // The code of a crash, as the system reports it, comes out as the negative int.
      {"before the crash", "", "3221225477", static_cast<int>(0xC0000005u)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("exit " + c.exit);
    auto run = run_process(child_launch("write", {c.out, c.err, c.exit}));
    ASSERT_TRUE(run.ok()) << run.error().description;
    EXPECT_EQ(run.value().standard_output, c.out);
    EXPECT_EQ(run.value().standard_error, c.err);
    EXPECT_EQ(run.value().exit_code, c.expected_code);
  }
}

TEST_F(RunProcessTest, ProgramThatCannotStartFailsWithTheSystemsCodeAndMessage) {
  const std::string not_a_program = ::testing::TempDir() + "orvexa-not-a-program.exe";
  std::ofstream(not_a_program) << "plain text\n";

  struct Case {
    std::string program;
    DWORD code;
  };
  const Case cases[] = {
      {child_program("that-does-not-exist"), ERROR_FILE_NOT_FOUND},
      {"C:\\orvexa-missing-folder\\child.exe", ERROR_PATH_NOT_FOUND},
      {not_a_program, ERROR_BAD_EXE_FORMAT},
      // A bare name is not looked up through PATH, although cmd.exe is on it.
      {"cmd.exe", ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    ProcessLaunch launch;
    launch.program = c.program;
    auto run = run_process(launch);
    ASSERT_FALSE(run.ok());
    EXPECT_EQ(run.error().os_error, static_cast<int>(c.code));
    EXPECT_EQ(run.error().description, test::format_message_text(c.code));
  }
  ::DeleteFileA(not_a_program.c_str());
}

TEST_F(RunProcessTest, TextNoCommandLineCanCarryIsRefusedBeforeAnythingStarts) {
  ProcessLaunch nul_in_argument = child_launch("write", {std::string("a\0b", 3), "", "0"});
  ProcessLaunch quote_in_name = child_launch("write", {"", "", "0"});
  quote_in_name.command_name = "my \"child\"";
  ProcessLaunch malformed_utf8 = child_launch("write", {"\xC3", "", "0"});
  for (const ProcessLaunch& launch : {nul_in_argument, quote_in_name}) {
    auto run = run_process(launch);
    ASSERT_FALSE(run.ok());
    EXPECT_EQ(run.error().os_error, ERROR_INVALID_PARAMETER);
  }
  auto run = run_process(malformed_utf8);
  ASSERT_FALSE(run.ok());
  EXPECT_EQ(run.error().os_error, ERROR_NO_UNICODE_TRANSLATION);
}

TEST_F(RunProcessTest, DrainsMegabytesWrittenToBothPipesAtOnceByteExact) {
  constexpr std::size_t kSize = 4 * 1024 * 1024;
  auto run = run_process(child_launch("flood", {std::to_string(kSize)}));
  ASSERT_TRUE(run.ok()) << run.error().description;
  const std::string& out = run.value().standard_output;
  const std::string& err = run.value().standard_error;
  const std::string expected_out = flood_pattern(kSize, 0);
  const std::string expected_err = flood_pattern(kSize, 1);
  ASSERT_EQ(out.size(), kSize);
  ASSERT_EQ(err.size(), kSize);
  EXPECT_TRUE(out == expected_out)
      << "standard output differs at " << first_difference(out, expected_out);
  EXPECT_TRUE(err == expected_err)
      << "standard error differs at " << first_difference(err, expected_err);
  EXPECT_EQ(run.value().exit_code, 0);
}

TEST_F(RunProcessTest, ChildStillRunningAtTheTimeLimitIsEnded) {
  // One keeps its pipes open, one closes them, one writes without end: every wait is bounded.
  struct Case {
    std::string name;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {{"hang", {}}, {"close-pipes-and-hang", {}}, {"flood", {"1099511627776"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto started = std::chrono::steady_clock::now();
    auto run = run_process(child_launch(c.name, c.arguments, 500ms));
    const auto elapsed = std::chrono::steady_clock::now() - started;
    ASSERT_FALSE(run.ok());
    EXPECT_EQ(run.error().os_error, 0);
    EXPECT_NE(run.error().description.find("500 ms"), std::string::npos) << run.error().description;
    EXPECT_GE(elapsed, 500ms);
  }
}

TEST_F(RunProcessTest, GrandchildHoldingThePipesIsEndedWithTheChildsJob) {
  const std::string pid_file =
      ::testing::TempDir() + "orvexa-grandchild-" + std::to_string(::GetCurrentProcessId());
  auto run = run_process(child_launch("hang-in-grandchild", {pid_file}, 1s));
  ASSERT_FALSE(run.ok());
  EXPECT_EQ(run.error().os_error, 0);

  DWORD grandchild = 0;
  std::ifstream(pid_file) >> grandchild;
  ::DeleteFileA(pid_file.c_str());
  ASSERT_NE(grandchild, 0u) << "the child did not report its grandchild";
  EXPECT_TRUE(process_ends_soon(grandchild)) << "grandchild " << grandchild << " survived";
}

TEST_F(RunProcessTest, ChildGetsTheCommandLineAsBuiltAndReadsBackEveryArgument) {
  const std::vector<std::string> arguments = {"/C",         "chcp 65001 > nul && ipconfig",
                                              "",           "\"quoted\" 'single'",
                                              "%PATH% * ?", "C:\\trailing\\",
                                              "a\\\\\"b",   "tab\there",
                                              "中文参数"};
  ProcessLaunch launch = child_launch("echo-arguments", arguments);
  launch.command_name = "echo";
  auto run = run_process(launch);
  ASSERT_TRUE(run.ok()) << run.error().description;

  std::string expected =
      std::string(
          "\"echo\" /C \"chcp 65001 > nul && ipconfig\" \"\" \"\\\"quoted\\\" 'single'\" "
          "\"%PATH% * ?\" C:\\trailing\\ \"a\\\\\\\\\\\"b\" \"tab\there\" 中文参数") +
      '\0' + "echo" + '\0';
  for (const std::string& argument : arguments) expected += argument + '\0';
  EXPECT_EQ(run.value().standard_output, expected);
}

TEST_F(RunProcessTest, ChildGetsNullInputNoWindowAndNoHandleButItsStandardOnes) {
  // An inheritable handle of the caller's, open while the child starts, must not reach it.
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE event = ::CreateEventW(&inheritable, TRUE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  const auto value = std::to_string(reinterpret_cast<std::uintptr_t>(event));

  auto run = run_process(child_launch("report-isolation", {value}));

  const bool signalled = ::WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
  ::CloseHandle(event);
  ASSERT_TRUE(run.ok()) << run.error().description;
  EXPECT_EQ(run.value().standard_output,
            "stdin bytes: 0\n"
            "stdin is a character device: yes\n"
            "parent's event: not inherited\n"
            "console window: no\n");
  EXPECT_FALSE(signalled);
}

}  // namespace
}  // namespace orvexa::platform
