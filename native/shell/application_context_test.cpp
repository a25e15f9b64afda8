#include "shell/application_context.h"

#include <gtest/gtest.h>

#include "shell/network_command.h"

namespace orvexa::shell {
namespace {

TEST(ApplicationContext, HoldsTheOneFixedWindowAndTheIdentity) {
  auto context = build_application_context();
  ASSERT_TRUE(context.ok()) << context.error();
  const host::HostContext& host = context.value().host;
  EXPECT_EQ(host.identity.name, "Orvexa");
  EXPECT_EQ(host.identity.version, "0.1.1");
  EXPECT_EQ(host.identity.identifier, "com.orvexa.app");
  ASSERT_EQ(host.windows.size(), 1u);
  const host::WindowConfig& window = host.windows.front();
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.start_page, "index.html");
  EXPECT_EQ(window.title, "Orvexa");
  EXPECT_EQ(window.width, 500.0);
  EXPECT_EQ(window.height, 650.0);
  EXPECT_TRUE(window.centered);
  EXPECT_FALSE(window.resizable);
  EXPECT_FALSE(window.zoom_hotkeys_enabled);
  EXPECT_EQ(context.value().package.description, "Orvexa - 查看网络接口信息");
  EXPECT_EQ(context.value().package.version.patch, 1);
}

TEST(ApplicationContext, WindowIconIsTheOpaque256By244Picture) {
  auto context = build_application_context();
  ASSERT_TRUE(context.ok());
  const host::WindowIcon& icon = context.value().host.default_icon;
  EXPECT_EQ(icon.width, 256u);
  EXPECT_EQ(icon.height, 244u);
  ASSERT_EQ(icon.rgba.size(), 249856u);
  for (std::size_t alpha = 3; alpha < icon.rgba.size(); alpha += 4) {
    ASSERT_EQ(icon.rgba[alpha], 255) << "pixel " << alpha / 4 << " is not opaque";
  }
}

TEST(ApplicationContext, ServesThePageFromTheEmbeddedTable) {
  auto context = build_application_context();
  ASSERT_TRUE(context.ok());
  const host::SchemeResponse response =
      context.value().host.serve_request("orvexa://localhost/index.html");
  EXPECT_EQ(response.status, 200);
  EXPECT_NE(response.body.find("<div id=\"app\"></div>"), std::string::npos);
  ASSERT_EQ(response.headers.size(), 2u);
  EXPECT_EQ(response.headers[0].first, "Content-Type");
  EXPECT_EQ(response.headers[1],
            (std::pair<std::string, std::string>{"Access-Control-Allow-Origin",
                                                 "orvexa://localhost"}));
}

struct Recorder : host::CallResponder {
  std::string resolved;
  std::string rejected;
  void resolve(std::string json_text) override { resolved = std::move(json_text); }
  void reject(std::string json_value) override { rejected = std::move(json_value); }
};

TEST(NetworkCommand, TakesOnlyGetNetworkInterfacesAndAnswersThroughTheBridge) {
  const host::ApplicationCommandHandler handler = network_command_handler();
  Recorder other;
  EXPECT_FALSE(handler("get_network_interface", "{}", other));
  EXPECT_TRUE(other.resolved.empty() && other.rejected.empty());

  // The live query runs the report stand-in beside the test.
  Recorder live;
  EXPECT_TRUE(handler("get_network_interfaces", "{}", live));
  ASSERT_TRUE(live.rejected.empty()) << live.rejected;
  EXPECT_EQ(live.resolved.front(), '[');
  EXPECT_NE(live.resolved.find("\"is_ipv4\":true"), std::string::npos);
}

}  // namespace
}  // namespace orvexa::shell
