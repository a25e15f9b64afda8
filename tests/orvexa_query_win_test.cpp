// The inspection tool as a user runs it on Windows: the live query through the system's cmd and
// ipconfig, its reply on standard output.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/executable_directory.h"
#include "platform/process.h"
#include "platform/test_environment_win.h"

namespace orvexa {
namespace {

using namespace std::chrono_literals;

platform::ProcessLaunch query_tool(std::vector<std::string> arguments) {
  auto directory = platform::executable_directory();
  EXPECT_TRUE(directory.ok());
  platform::ProcessLaunch launch;
  launch.program = directory.value() + "\\orvexa-query.exe";
  launch.arguments = std::move(arguments);
  launch.time_limit = 60s;
  return launch;
}

TEST(OrvexaQueryTool, LiveQueryPrintsTheReplyJsonAsItsLastLine) {
  auto run = platform::run_process(query_tool({}));
  ASSERT_TRUE(run.ok()) << run.error().description;
  EXPECT_EQ(run.value().exit_code, 0) << run.value().standard_error;
  std::string out = run.value().standard_output;
  ASSERT_FALSE(out.empty());
  ASSERT_EQ(out.back(), '\n');
  out.pop_back();
  const std::string last_line = out.substr(out.find_last_of('\n') + 1);

  const auto reply = nlohmann::json::parse(last_line);
  ASSERT_TRUE(reply.is_array()) << last_line;
  ASSERT_FALSE(reply.empty());
  for (const auto& record : reply) {
    for (const char* key : {"name", "friendly_name", "ip", "subnet_mask", "gateway", "is_ipv4"}) {
      EXPECT_TRUE(record.contains(key)) << key << " in " << record;
    }
  }
  if (platform::test::running_under_wine()) {
    // Wine's report uses wording the parser does not know: the reply is the placeholder alone.
    EXPECT_EQ(last_line,
              R"([{"name":"Error","friendly_name":"Error","ip":"未能获取网络接口信息","ipv6":null,)"
              R"("subnet_mask":"N/A","gateway":"N/A","is_ipv4":true}])");
  }
}

TEST(OrvexaQueryTool, UnknownOptionPrintsTheUsageAndExitsWithTwo) {
  auto run = platform::run_process(query_tool({"--frobnicate"}));
  ASSERT_TRUE(run.ok()) << run.error().description;
  EXPECT_EQ(run.value().exit_code, 2);
  EXPECT_EQ(run.value().standard_output, "");
  EXPECT_EQ(run.value().standard_error.rfind("usage: orvexa-query", 0), 0u)
      << run.value().standard_error;
}

}  // namespace
}  // namespace orvexa
