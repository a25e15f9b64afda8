#include "query/run_interface_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "platform/executable_directory.h"

namespace orvexa::query {
namespace {

using namespace std::chrono_literals;

const std::string kPrefix = "执行ipconfig失败: ";

std::string bin_program(const std::string& name) {
  auto directory = platform::executable_directory();
  EXPECT_TRUE(directory.ok());
  return directory.value() + "/" + name;
}

// child-write prints its first argument to standard output, its second to standard error and
// exits with its third.
ReportOutcome run_write_child(const std::string& out, const std::string& err,
                              const std::string& exit) {
  return run_report_program({bin_program("child-write"), {out, err, exit}, 10s});
}

TEST(RunReportProgram, OutputOnlyOnStandardErrorGivesEmptyTextNotAFailure) {
  auto report = run_write_child("", "chcp: invalid code page\n", "1");
  ASSERT_TRUE(report.ok()) << report.error().message;
  EXPECT_EQ(report.value(), "");
}

TEST(RunReportProgram, NonZeroExitStillUsesWhatTheToolPrinted) {
  auto report = run_write_child("Windows IP Configuration\n", "", "3");
  ASSERT_TRUE(report.ok()) << report.error().message;
  EXPECT_EQ(report.value(), "Windows IP Configuration\n");
}

TEST(RunReportProgram, StandardOutputIsDecodedFromTheReportBytes) {
  struct Case {
    std::string bytes, text;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBFIPv4 Address", "IPv4 Address"},  // the byte-order mark is dropped
      {"\xC4\xE3\xBA\xC3", "你好"},                  // GBK without a mark
  };
  for (const Case& c : cases) {
    auto report = run_write_child(c.bytes, "", "0");
    ASSERT_TRUE(report.ok()) << report.error().message;
    EXPECT_EQ(report.value(), c.text);
  }
}

TEST(RunReportProgram, ToolThatCannotStartGivesTheSystemMessageAndErrorCode) {
  struct Case {
    std::string program;
    int code;
  };
  const Case cases[] = {{"/nonexistent/orvexa-ipconfig", ENOENT}, {"/", EACCES}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    auto report = run_report_program({c.program, {"/C", "chcp 65001 > nul && ipconfig"}, 10s});
    ASSERT_FALSE(report.ok());
    EXPECT_EQ(report.error().message,
              kPrefix + std::strerror(c.code) + " (os error " + std::to_string(c.code) + ")");
  }
}

TEST(RunReportProgram, TimeoutGivesThePrefixAndItsOwnTextWithoutAnErrorCode) {
  auto report = run_report_program({bin_program("child-hang"), {}, 300ms});
  ASSERT_FALSE(report.ok());
  const std::string& message = report.error().message;
  ASSERT_EQ(message.rfind(kPrefix, 0), 0u) << message;
  EXPECT_NE(message.find("300 ms"), std::string::npos) << message;
  EXPECT_EQ(message.find("os error"), std::string::npos) << message;
}

TEST(RunInterfaceReport, RunsTheStandInBesideTheExecutable) {
  const std::string stand_in = bin_program("orvexa-ipconfig");
  if (::access(stand_in.c_str(), X_OK) != 0) GTEST_SKIP() << "no stand-in at " << stand_in;
  auto report = run_interface_report();
  ASSERT_TRUE(report.ok()) << report.error().message;
  EXPECT_FALSE(report.value().empty());
}

}  // namespace
}  // namespace orvexa::query
