#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>

#include "platform/executable_directory.h"
#include "platform/test_environment_win.h"
#include "query/parse_interface_report.h"
#include "query/run_interface_report.h"
#include "query/test_records.h"

namespace orvexa::query {
namespace {

using namespace std::chrono_literals;
using platform::test::format_message_text;
using platform::test::running_under_wine;

const std::string kPrefix = "执行ipconfig失败: ";

std::string bin_program(const std::string& name) {
  auto directory = platform::executable_directory();
  EXPECT_TRUE(directory.ok());
  return directory.value() + "\\" + name + ".exe";
}

// child-write prints its first argument to standard output, its second to standard error and
// exits with its third; \xHH in the texts stands for the byte HH.
ReportOutcome run_write_child(const std::string& out, const std::string& err,
                              const std::string& exit) {
  platform::ProcessLaunch launch;
  launch.program = bin_program("child-write");
  launch.arguments = {out, err, exit};
  launch.time_limit = 20s;
  return run_report_program(launch);
}

TEST(RunInterfaceReport, RunsTheSystemsIpconfigThroughCmd) {
  auto report = run_interface_report();
  ASSERT_TRUE(report.ok()) << report.error().message;
  const std::string& text = report.value();
  EXPECT_FALSE(text.empty());

  const NetworkInterfaceList interfaces = parse_interface_report(text, [](std::string_view) {});
  ASSERT_FALSE(interfaces.empty());
  if (running_under_wine()) {
    // Wine's ipconfig words its report in its own way ("IPv4 address", in lower case, and no
    // subnet mask line): no block carries a label the parser knows, so the report yields the
    // placeholder, which is the right answer for a report in an unknown wording.
    EXPECT_NE(text.find("Ethernet adapter lo"), std::string::npos) << text;
    EXPECT_NE(text.find("IPv4 address. . . . . . . . . . . : 127.0.0.1"), std::string::npos)
        << text;
    EXPECT_EQ(interfaces, NetworkInterfaceList{placeholder_interface()}) << text;
  } else {
    for (const NetworkInterfaceInfo& info : interfaces) EXPECT_FALSE(info.ip.empty()) << text;
  }
}

TEST(RunReportProgram, OutputOnlyOnStandardErrorGivesEmptyTextNotAFailure) {
  auto report = run_write_child("", "Invalid code page\r\n", "1");
  ASSERT_TRUE(report.ok()) << report.error().message;
  EXPECT_EQ(report.value(), "");
}

TEST(RunReportProgram, NonZeroExitStillUsesWhatTheToolPrinted) {
  auto report = run_write_child("Windows IP Configuration\r\n", "", "3");
  ASSERT_TRUE(report.ok()) << report.error().message;
  EXPECT_EQ(report.value(), "Windows IP Configuration\r\n");
}

TEST(RunReportProgram, StandardOutputIsDecodedFromTheReportBytes) {
  struct Case {
    std::string bytes, text;
  };
  const Case cases[] = {
      {"\\xEF\\xBB\\xBFIPv4 Address", "IPv4 Address"},  // the byte-order mark is dropped
      {"\\xC4\\xE3\\xBA\\xC3", "你好"},                 // GBK without a mark
      {"\\xFF\\xFE\\x60\\x4F", "你"},                   // UTF-16LE with its mark
  };
  for (const Case& c : cases) {
    auto report = run_write_child(c.bytes, "", "0");
    ASSERT_TRUE(report.ok()) << report.error().message;
    EXPECT_EQ(report.value(), c.text);
  }
}

TEST(RunReportProgram, ToolThatCannotStartGivesTheSystemsMessageAndErrorCode) {
  struct Case {
    std::string program;
    DWORD code;
  };
  const Case cases[] = {{bin_program("orvexa-missing-cmd"), ERROR_FILE_NOT_FOUND},
                        {"C:\\orvexa-missing-folder\\cmd.exe", ERROR_PATH_NOT_FOUND}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    platform::ProcessLaunch launch;
    launch.program = c.program;
    launch.command_name = "cmd";
    launch.arguments = {"/C", "chcp 65001 > nul && ipconfig"};
    auto report = run_report_program(launch);
    ASSERT_FALSE(report.ok());
    EXPECT_EQ(report.error().message,
              kPrefix + format_message_text(c.code) + " (os error " + std::to_string(c.code) + ")");
  }
}

TEST(RunReportProgram, TimeoutGivesThePrefixAndItsOwnTextWithoutAnErrorCode) {
  platform::ProcessLaunch launch;
  launch.program = bin_program("child-hang");
  launch.time_limit = 300ms;
  auto report = run_report_program(launch);
  ASSERT_FALSE(report.ok());
  const std::string& message = report.error().message;
  ASSERT_EQ(message.rfind(kPrefix, 0), 0u) << message;
  EXPECT_NE(message.find("300 ms"), std::string::npos) << message;
  EXPECT_EQ(message.find("os error"), std::string::npos) << message;
}

}  // namespace
}  // namespace orvexa::query
