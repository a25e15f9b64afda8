/*
 * Starts real child programs through run_process and compares the captured bytes, exit codes and
 * failures with what each child was told to do. child_launch builds the launch, and the
 * RunProcessTest fixture counts descriptors and looks for children before and after each of its
 * tests, so a leftover fails the test that made it. Both checks see the whole process, so a test
 * has to close its own descriptors and undo its signal changes before it ends. The two
 * InterfaceReportProcess tests start nothing and check how the report tool's path and launch are
 * chosen.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/executable_directory.h"
#include "platform/process.h"
#include "platform/report_tool.h"

namespace orvexa::platform {
namespace {

using namespace std::chrono_literals;

// The test programs are built into the folder of this test executable.
std::string child_program(const std::string& name) {
  auto directory = executable_directory();
  EXPECT_TRUE(directory.ok());
  return directory.value() + "/child-" + name;
}

ProcessLaunch child_launch(const std::string& name, std::vector<std::string> arguments = {},
                           std::chrono::milliseconds limit = 10s) {
  return {child_program(name), std::move(arguments), limit};
}

// The iterator's own descriptor on the folder is counted too: with only 0, 1 and 2 open the result
// is 4. It adds one to every count, so counts can be compared with each other.
std::size_t open_descriptor_count() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// With WNOHANG a running child gives 0 and a zombie gives its pid; just the absence of both gives
// -1 with ECHILD. A zombie found here is reaped by the call, so a second call may return true
// after a first returned false.
bool has_no_child() {
  errno = 0;
  return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// True once `pid` is gone or a zombie; waits up to two seconds for that.
bool process_ends_soon(pid_t pid) {
  const auto give_up = std::chrono::steady_clock::now() + 2s;
  for (;;) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The program name stands in parentheses and may itself hold spaces or parentheses, so the
    // last one is sought. In "42 (a) b) S 1" it is at index 8 and the state letter at 10.
    const std::size_t paren = text.rfind(')');
    // A process that is gone has no stat file: the stream fails to open, or the text comes back
    // empty.
    if (!stat || paren == std::string::npos || paren + 2 >= text.size()) return true;
    const char state = text[paren + 2];
    // A zombie counts as ended, since reaping a grandchild is up to whichever process adopts it.
    if (state == 'Z' || state == 'X') return true;
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(10ms);
  }
}

// The flood child must write these same bytes. The period of 251 does not divide a power of two,
// so a lost or repeated 4096-byte block shifts the pattern by 80 and shows. The XOR tells the
// streams apart: byte 251 is 0 in stream 0 and 0x5A in stream 1.
std::string flood_pattern(std::size_t size, int stream) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>(((i % 251) ^ static_cast<std::size_t>(stream * 0x5A)) & 0xFF);
  }
  return bytes;
}

// When one string is a prefix of the other, this is the shorter length.
std::size_t first_difference(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

// Every path through run_process, failures included, must leave no descriptor open and no
// child (running or zombie) behind.
class RunProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A child already present would make TearDown blame this test for it.
    ASSERT_TRUE(has_no_child());
    descriptors_before_ = open_descriptor_count();
  }
  void TearDown() override {
    EXPECT_EQ(open_descriptor_count(), descriptors_before_) << "a descriptor leaked";
    EXPECT_TRUE(has_no_child()) << "a child was left unreaped";
  }

 private:
  std::size_t descriptors_before_ = 0;
};

TEST_F(RunProcessTest, OutputStreamsAndExitCodeAreReportedAsWrittenNotJudged) {
  struct Case {
    std::string out, err, exit;
    int expected_code;
  };
  // The last child dies of SIGTERM, 15 on Linux, so 143 is expected, and what it wrote before that
  // must still arrive.
  const Case cases[] = {
      {"report\n", "", "0", 0},
      {"", "only errors\n", "0", 0},
      {"partial report\n", "warning\n", "3", 3},
      {"x", "", "255", 255},
      {"before the signal", "", "term", 128 + SIGTERM},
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

TEST_F(RunProcessTest, ProgramThatCannotStartFailsWithItsErrnoAndSystemMessage) {
  // mkstemp overwrites the X's in place, so this has to be a writable array. The file it makes has
  // no execute permission, which is what yields EACCES below.
  char not_executable[] = "/tmp/orvexa-not-executable-XXXXXX";
  const int file = ::mkstemp(not_executable);
  ASSERT_GE(file, 0);
  ::close(file);

  struct Case {
    std::string program;
    int code;
  };
  const Case cases[] = {
      {"/nonexistent/orvexa-child", ENOENT},
      {"/", EACCES},
      {not_executable, EACCES},
      // A bare name is not looked up through PATH, although /usr/bin/true exists.
      {"true", ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    auto run = run_process({c.program, {}, 10s});
    ASSERT_FALSE(run.ok());
    EXPECT_EQ(run.error().os_error, c.code);
    EXPECT_EQ(run.error().description, std::strerror(c.code));
  }
  ::unlink(not_executable);
}

TEST_F(RunProcessTest, DrainsMegabytesWrittenToBothPipesAtOnceByteExact) {
  // 4194304 bytes a stream is far more than a pipe buffers, so reading one stream to its end
  // before the other could leave the child blocked on a full pipe.
  constexpr std::size_t kSize = 4 * 1024 * 1024;
  auto run = run_process(child_launch("flood", {std::to_string(kSize)}));
  ASSERT_TRUE(run.ok()) << run.error().description;
  const std::string& out = run.value().standard_output;
  const std::string& err = run.value().standard_error;
  const std::string expected_out = flood_pattern(kSize, 0);
  const std::string expected_err = flood_pattern(kSize, 1);
  ASSERT_EQ(out.size(), kSize);
  ASSERT_EQ(err.size(), kSize);
  // Comparing inside EXPECT_TRUE keeps a failure from printing two 4 MiB strings; the offset is
  // reported instead.
  EXPECT_TRUE(out == expected_out)
      << "standard output differs at " << first_difference(out, expected_out);
  EXPECT_TRUE(err == expected_err)
      << "standard error differs at " << first_difference(err, expected_err);
  EXPECT_EQ(run.value().exit_code, 0);
}

TEST_F(RunProcessTest, ChildStillRunningAtTheTimeLimitIsKilledAndReaped) {
  // One keeps its pipes open, the other closes them: both waits must be bounded.
  struct Case {
    std::string name;
    std::vector<std::string> arguments;
  };
  // The flood size is 2^40 bytes, which cannot be written in 300 ms, so the limit must also hold
  // while data keeps arriving.
  const Case cases[] = {{"hang", {}}, {"close-pipes-and-hang", {}}, {"flood", {"1099511627776"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto started = std::chrono::steady_clock::now();
    auto run = run_process(child_launch(c.name, c.arguments, 300ms));
    const auto elapsed = std::chrono::steady_clock::now() - started;
    ASSERT_FALSE(run.ok());
    EXPECT_EQ(run.error().os_error, 0);
    EXPECT_NE(run.error().description.find("300 ms"), std::string::npos) << run.error().description;
    EXPECT_GE(elapsed, 300ms);
    // Checked in the loop so that a leftover child is reported under its own case; TearDown would
    // see it after all three.
    EXPECT_TRUE(has_no_child());
  }
}

TEST_F(RunProcessTest, GrandchildHoldingThePipesIsKilledWithTheWholeGroup) {
  const std::string pid_file =
      testing::TempDir() + "orvexa-grandchild-" + std::to_string(::getpid());
  // The limit also has to leave the child time to start its grandchild and write the pid file.
  auto run = run_process(child_launch("hang-in-grandchild", {pid_file}, 500ms));
  ASSERT_FALSE(run.ok());
  EXPECT_EQ(run.error().os_error, 0);

  std::ifstream file(pid_file);
  // Stays 0 when the file is missing or holds no number, which the assertion below turns into a
  // clear message.
  pid_t grandchild = 0;
  file >> grandchild;
  ::unlink(pid_file.c_str());
  ASSERT_GT(grandchild, 0) << "the child did not report its grandchild";
  EXPECT_TRUE(process_ends_soon(grandchild)) << "grandchild " << grandchild << " survived";
}

TEST_F(RunProcessTest, ArgumentsReachTheChildVerbatimWithoutAShell) {
  const std::vector<std::string> arguments = {"/C",        "chcp 65001 > nul && ipconfig",
                                              "",          "\"quoted\" 'single'",
                                              "$HOME * ?", "a\\b",
                                              "tab\there", "semi;colon | pipe",
                                              "中文参数"};
  const ProcessLaunch launch = child_launch("echo-arguments", arguments);
  auto run = run_process(launch);
  ASSERT_TRUE(run.ok()) << run.error().description;

  // The child ends each argument with a NUL, so the empty one still shows, as a lone NUL. The
  // character '\0' is appended because a string literal "\0" would add nothing.
  std::string expected = launch.program + '\0';
  for (const std::string& argument : arguments) expected += argument + '\0';
  EXPECT_EQ(run.value().standard_output, expected);
}

TEST_F(RunProcessTest, ChildGetsNullInputOnlyStandardDescriptorsOwnGroupAndDefaultSignals) {
  // A caller in a hostile state: a stray inheritable descriptor, SIGPIPE ignored, a blocked
  // signal. None of it may reach the child.
  const int stray = ::open("/dev/null", O_RDONLY);
  // Opened without O_CLOEXEC, so it would survive exec unless the launch closes it.
  ASSERT_GE(stray, 0);
  struct sigaction ignore {};
  struct sigaction previous_pipe {};
  // An ignored signal stays ignored across exec, whereas a handler is reset to the default. The
  // blocked mask set below is inherited as well.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous_pipe);
  sigset_t usr1;
  sigset_t previous_mask;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  ::pthread_sigmask(SIG_BLOCK, &usr1, &previous_mask);

  auto run = run_process(child_launch("report-isolation"));

  ::pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);
  ::sigaction(SIGPIPE, &previous_pipe, nullptr);
  ::close(stray);

  // Asserted after the caller's state is restored: a failed ASSERT returns at once and would leave
  // SIGPIPE ignored and SIGUSR1 blocked for later tests.
  ASSERT_TRUE(run.ok()) << run.error().description;
  EXPECT_EQ(run.value().standard_output,
            "stdin: /dev/null\n"
            "other descriptors: 0\n"
            "own process group: yes\n"
            "SIGPIPE: default\n"
            "blocked signals: none\n");
}

TEST_F(RunProcessTest, WorksWhenTheCallersStandardDescriptorsAreClosed) {
  // Pipes then land on descriptors 0 to 2, which the child's set-up overwrites.
  int saved[3];
  // The copies are placed at 10 or above, leaving 0 to 2 free for the pipes, and close-on-exec
  // keeps them out of the child.
  for (int fd = 0; fd < 3; ++fd) saved[fd] = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
  for (int fd = 0; fd < 3; ++fd) ::close(fd);

  auto run = run_process(child_launch("write", {"to out", "to err", "0"}));

  // Restored before the assertions, whose messages need standard output. Closing each copy brings
  // the descriptor count back to what SetUp saw.
  for (int fd = 0; fd < 3; ++fd) {
    ::dup2(saved[fd], fd);
    ::close(saved[fd]);
  }
  ASSERT_TRUE(run.ok()) << run.error().description;
  EXPECT_EQ(run.value().standard_output, "to out");
  EXPECT_EQ(run.value().standard_error, "to err");
}

TEST(InterfaceReportProcess, IsTheStandInBesideTheRunningExecutableWithTheInterpreterArguments) {
  auto launch = interface_report_process();
  ASSERT_TRUE(launch.ok()) << launch.error().description;
  const std::filesystem::path program = launch.value().program;
  EXPECT_EQ(program.filename(), "orvexa-ipconfig");
  // Compares the folders themselves rather than their spelling, so a symbolic link in either path
  // does not matter.
  EXPECT_TRUE(std::filesystem::equivalent(
      program.parent_path(), std::filesystem::canonical("/proc/self/exe").parent_path()));
  EXPECT_EQ(launch.value().arguments,
            (std::vector<std::string>{"/C", "chcp 65001 > nul && ipconfig"}));
  EXPECT_EQ(launch.value().time_limit, 30s);
}

// The installed layout keeps the stand-in in <prefix>/lib/orvexa, off the search path; the build
// tree keeps it beside the program.
TEST(InterfaceReportProcess, FindsTheStandInInThePrivateLibraryFolderThenBesideTheProgram) {
  namespace fs = std::filesystem;
  const fs::path prefix =
      fs::temp_directory_path() / ("orvexa-report-tool-" + std::to_string(::getpid()));
  // Clears what an interrupted run with the same process id may have left.
  fs::remove_all(prefix);
  fs::create_directories(prefix / "bin");
  // The files get no execute permission, so the lookup is expected to go by presence alone.
  const auto touch = [](const fs::path& file) { std::ofstream(file) << "#!/bin/sh\n"; };

  EXPECT_EQ(report_tool_path((prefix / "bin").string()), (prefix / "bin/orvexa-ipconfig").string())
      << "with neither file, the path beside the program is named";
  touch(prefix / "bin/orvexa-ipconfig");
  EXPECT_EQ(report_tool_path((prefix / "bin").string()), (prefix / "bin/orvexa-ipconfig").string());
  fs::create_directories(prefix / "lib/orvexa");
  touch(prefix / "lib/orvexa/orvexa-ipconfig");
  // Both files exist now, and the one in the library folder must win.
  EXPECT_EQ(report_tool_path((prefix / "bin").string()),
            (prefix / "lib/orvexa/orvexa-ipconfig").string());
  fs::remove_all(prefix);
}

}  // namespace
}  // namespace orvexa::platform
