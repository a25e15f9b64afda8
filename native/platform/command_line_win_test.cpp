#include "platform/command_line_win.h"

#include <gtest/gtest.h>
#include <windows.h>
// shellapi.h needs the declarations of windows.h before it.
#include <shellapi.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/report_tool.h"
#include "platform/wide_text_win.h"

namespace orvexa::platform {
namespace {

using namespace std::chrono_literals;

std::string system_directory() {
  wchar_t buffer[MAX_PATH];
  const UINT length = ::GetSystemDirectoryW(buffer, MAX_PATH);
  return to_utf8(std::wstring_view(buffer, length));
}

// What the system's own parser makes of a command line.
std::vector<std::string> split_by_the_system(const std::string& line) {
  int count = 0;
  wchar_t** words = ::CommandLineToArgvW(to_wide(line).value().c_str(), &count);
  std::vector<std::string> split;
  for (int i = 0; i < count; ++i) split.push_back(to_utf8(words[i]));
  ::LocalFree(words);
  return split;
}

TEST(InterfaceReportProcess, IsTheSystemFoldersInterpreterStartedAsCmdWithTheReportCommand) {
  auto launch = interface_report_process();
  ASSERT_TRUE(launch.ok()) << launch.error().description;
  EXPECT_EQ(launch.value().program, system_directory() + "\\cmd.exe");
  EXPECT_EQ(launch.value().arguments,
            (std::vector<std::string>{"/C", "chcp 65001 > nul && ipconfig"}));
  EXPECT_EQ(launch.value().time_limit, 30s);

  auto line = command_line(launch.value());
  ASSERT_TRUE(line.ok());
  EXPECT_EQ(line.value(), R"("cmd" /C "chcp 65001 > nul && ipconfig")");
}

TEST(CommandLine, QuotesTheNameAlwaysAndArgumentsOnlyWhereTheyMustBe) {
  struct Case {
    std::string name;
    std::vector<std::string> arguments;
    std::string line;
  };
  const Case cases[] = {
      {"cmd", {}, R"("cmd")"},
      // The name is the first word: its backslashes are taken as they stand.
      {R"(C:\Program Files\tool.exe)", {"/x"}, R"("C:\Program Files\tool.exe" /x)"},
      {"t", {""}, R"("t" "")"},
      {"t",
       {"plain", "two words", "tab\tand\nbreak"},
       "\"t\" plain \"two words\" \"tab\tand\nbreak\""},
      {"t", {R"(say "hi")"}, R"("t" "say \"hi\"")"},
      {"t", {R"(no"blank)"}, R"("t" "no\"blank")"},
      // Backslashes are doubled only before a quote, their own or the closing one.
      {"t", {R"(C:\dir\)"}, R"("t" C:\dir\)"},
      {"t", {R"(C:\my dir\)"}, R"("t" "C:\my dir\\")"},
      {"t", {R"(a\\"b)"}, R"("t" "a\\\\\"b")"},
      {"t", {R"(a\b c)"}, R"("t" "a\b c")"},
  };
  for (const Case& c : cases) {
    ProcessLaunch launch;
    launch.program = "C:\\unused.exe";
    launch.command_name = c.name;
    launch.arguments = c.arguments;
    auto line = command_line(launch);
    ASSERT_TRUE(line.ok()) << c.line;
    EXPECT_EQ(line.value(), c.line);
  }
}

TEST(CommandLine, WithoutANameTheProgramIsTheFirstWord) {
  ProcessLaunch launch;
  launch.program = R"(C:\Windows\system32\cmd.exe)";
  launch.arguments = {"/C", "ver"};
  auto line = command_line(launch);
  ASSERT_TRUE(line.ok());
  EXPECT_EQ(line.value(), R"("C:\Windows\system32\cmd.exe" /C ver)");
}

TEST(CommandLine, TheSystemsParserReadsBackEveryArgument) {
  const std::vector<std::string> arguments = {
      "",      " ",         "\"",      "\\",          "\\\\",     "\\\"",
      "a\\",   "a b\\",     "a b\\\\", "\\\\\\\"x y", "\"\"",     "x\"\"y",
      "tab\t", "中文 参数", "%TEMP%",  "^&|<>",       "end\\\"\\"};
  ProcessLaunch launch;
  launch.program = R"(C:\dir with blank\child.exe)";
  launch.arguments = arguments;
  auto line = command_line(launch);
  ASSERT_TRUE(line.ok());
  std::vector<std::string> expected = {launch.program};
  expected.insert(expected.end(), arguments.begin(), arguments.end());
  EXPECT_EQ(split_by_the_system(line.value()), expected) << line.value();
}

TEST(CommandLine, RefusesWhatNoCommandLineCanCarry) {
  ProcessLaunch nul_in_argument;
  nul_in_argument.program = "C:\\t.exe";
  nul_in_argument.arguments = {std::string("a\0b", 3)};
  ProcessLaunch quote_in_name;
  quote_in_name.program = "C:\\t.exe";
  quote_in_name.command_name = "a\"b";
  ProcessLaunch nul_in_name;
  nul_in_name.program = std::string("C:\\t\0.exe", 9);
  for (const ProcessLaunch& launch : {nul_in_argument, quote_in_name, nul_in_name}) {
    auto line = command_line(launch);
    ASSERT_FALSE(line.ok()) << line.value();
    EXPECT_EQ(line.error().os_error, ERROR_INVALID_PARAMETER);
  }
}

}  // namespace
}  // namespace orvexa::platform
