#include "query/handle_get_network_interfaces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvexa::query {
namespace {

struct RecordingResponder : CommandResponder {
  std::vector<std::string> resolved;
  std::vector<std::string> rejected;
  void resolve(std::string json_text) override { resolved.push_back(std::move(json_text)); }
  void reject(std::string json_value) override { rejected.push_back(std::move(json_value)); }
};

struct CountingSource {
  ReportOutcome outcome;
  int runs = 0;
  ReportSource source() {
    return [this] {
      ++runs;
      return outcome;
    };
  }
};

constexpr std::string_view kOneAdapter =
    "Ethernet adapter Ethernet:\r\n"
    "   IPv4 Address. . . . . . . . . . . : 192.168.1.23\r\n"
    "   Subnet Mask . . . . . . . . . . . : 255.255.255.0\r\n";
constexpr std::string_view kOneAdapterJson =
    R"([{"name":"Ethernet adapter Ethernet","friendly_name":"Ethernet adapter Ethernet","ip":"192.168.1.23","ipv6":"","subnet_mask":"255.255.255.0","gateway":"N/A","is_ipv4":true}])";

TEST(HandleGetNetworkInterfaces, OtherNamesAreNotHandledAndRunNothing) {
  for (std::string_view name :
       {"Get_network_interfaces", "get_network_interfaces ", " get_network_interfaces",
        "get_network_interface", "", "plugin:opener|open_url"}) {
    CountingSource counting{ReportOutcome::success(std::string(kOneAdapter))};
    RecordingResponder responder;
    EXPECT_FALSE(handle_get_network_interfaces(name, "{}", responder, counting.source())) << name;
    EXPECT_EQ(counting.runs, 0);
    EXPECT_TRUE(responder.resolved.empty() && responder.rejected.empty());
  }
}

TEST(HandleGetNetworkInterfaces, AnswersOnceWithTheRecordsWhateverTheArguments) {
  for (std::string_view arguments : {"{}", R"({"adapter":"eth0","all":true})", "not json"}) {
    CountingSource counting{ReportOutcome::success(std::string(kOneAdapter))};
    RecordingResponder responder;
    EXPECT_TRUE(handle_get_network_interfaces("get_network_interfaces", arguments, responder,
                                              counting.source()));
    EXPECT_EQ(counting.runs, 1);
    EXPECT_EQ(responder.resolved, std::vector<std::string>{std::string(kOneAdapterJson)});
    EXPECT_TRUE(responder.rejected.empty());
  }
}

TEST(HandleGetNetworkInterfaces, ReportWithoutAdaptersSucceedsWithThePlaceholder) {
  CountingSource counting{ReportOutcome::success("Windows IP Configuration\r\n")};
  RecordingResponder responder;
  handle_get_network_interfaces("get_network_interfaces", "{}", responder, counting.source());
  ASSERT_EQ(responder.resolved.size(), 1u);
  EXPECT_NE(responder.resolved[0].find(R"("ip":"未能获取网络接口信息","ipv6":null)"),
            std::string::npos);
  EXPECT_TRUE(responder.rejected.empty());
}

TEST(HandleGetNetworkInterfaces, RunFailureIsRejectedWithTheMessageAsAJsonString) {
  CountingSource counting{
      ReportOutcome::failure({"执行ipconfig失败: the \"tool\" is gone (os error 2)"})};
  RecordingResponder responder;
  EXPECT_TRUE(
      handle_get_network_interfaces("get_network_interfaces", "{}", responder, counting.source()));
  EXPECT_TRUE(responder.resolved.empty());
  EXPECT_EQ(
      responder.rejected,
      std::vector<std::string>{R"json("执行ipconfig失败: the \"tool\" is gone (os error 2)")json"});
}

TEST(HandleGetNetworkInterfaces, EachCallRunsTheToolAfreshAndGetsItsOwnAnswer) {
  CountingSource counting{ReportOutcome::success(std::string(kOneAdapter))};
  RecordingResponder responder;
  handle_get_network_interfaces("get_network_interfaces", "{}", responder, counting.source());
  counting.outcome = ReportOutcome::success("");
  handle_get_network_interfaces("get_network_interfaces", "{}", responder, counting.source());
  EXPECT_EQ(counting.runs, 2);
  ASSERT_EQ(responder.resolved.size(), 2u);
  EXPECT_EQ(responder.resolved[0], kOneAdapterJson);
  EXPECT_NE(responder.resolved[1].find(R"("name":"Error")"), std::string::npos);
}

}  // namespace
}  // namespace orvexa::query
