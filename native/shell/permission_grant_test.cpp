#include "shell/permission_grant.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/call/command_name.h"
#include "host/call/command_router.h"
#include "host/opener/opener_plugin.h"
#include "host/call/recording_responder.h"

namespace orvexa::shell {
namespace {

using host::CommandGrant;
using host::HostCall;
using host::PermissionTable;
using host::RecordingResponder;

TEST(PermissionGrant, GrantsExactlyTheNinetyCommandsByGroup) {
  const PermissionTable table = application_permission_table();
  std::map<std::string, int> per_group;
  for (const auto& [key, grants] : table.allowed) {
    const host::CommandName name = host::split_command_name(key);
    ASSERT_TRUE(name.is_plugin) << key;
    ASSERT_FALSE(name.command.empty()) << key;
    ++per_group[std::string(name.group)];
  }
  const std::map<std::string, int> expected = {
      {"app", 7},       {"event", 4}, {"image", 5},   {"menu", 22},   {"path", 8},
      {"resources", 1}, {"tray", 11}, {"webview", 4}, {"window", 26}, {"opener", 2}};
  EXPECT_EQ(per_group, expected);
  EXPECT_EQ(table.allowed.size(), 90u);
  for (const char* key :
       {"plugin:app|host_version", "plugin:window|title", "plugin:window|monitor_from_point",
        "plugin:opener|open_url", "plugin:opener|reveal_item_in_dir",
        "plugin:menu|set_as_windows_menu_for_nsapp", "plugin:tray|set_show_menu_on_left_click",
        "plugin:resources|close"}) {
    EXPECT_EQ(table.allowed.count(key), 1u) << key;
  }
}

TEST(PermissionGrant, EveryGrantIsForTheMainWindowOnTheOwnOriginWithoutScope) {
  const PermissionTable table = application_permission_table();
  for (const auto& [key, grants] : table.allowed) {
    SCOPED_TRACE(key);
    ASSERT_EQ(grants.size(), 1u);
    EXPECT_EQ(grants[0].origin, CommandGrant::Origin::local);
    EXPECT_EQ(grants[0].window_patterns, std::vector<std::string>{"main"});
    EXPECT_TRUE(grants[0].webview_patterns.empty());
    EXPECT_FALSE(grants[0].scope.has_value());
  }
  EXPECT_TRUE(table.denied.empty());
  EXPECT_FALSE(table.app_commands_have_permissions);
  EXPECT_EQ(table.opener_url_scope.allow,
            (std::vector<std::string>{"mailto:*", "tel:*", "http://*", "https://*"}));
  EXPECT_TRUE(table.opener_url_scope.deny.empty());
}

// Records what reaches the system instead of opening anything.
class FakeOpener final : public host::SystemOpener {
 public:
  host::OpenOutcome open_url(const std::string& url) override { return record("url " + url); }
  host::OpenOutcome open_path(const std::string& path) override { return record("path " + path); }
  host::OpenOutcome reveal_item_in_dir(const std::string& path) override {
    return record("reveal " + path);
  }
  std::vector<std::string> opened;

 private:
  host::OpenOutcome record(std::string what) {
    opened.push_back(std::move(what));
    return host::OpenOutcome::success({});
  }
};

struct GrantCase {
  std::string what;
  std::string command;
  std::string arguments;
  std::string page_url;
  std::string window_label;
  bool resolved;
  nlohmann::json value;
};

TEST(PermissionGrant, GateAndRoutingGiveTheProgramsAnswers) {
  const std::string own = "orvexa://localhost/index.html";
  const std::string other = "https://example.com/";
  const std::vector<GrantCase> cases = {
      {"the program's command needs no key", "get_network_interfaces", "{}", own, "main", true,
       "interfaces"},
      {"window title from main", "plugin:window|title", "{}", own, "main", true, "Orvexa"},
      {"closing the window is refused", "plugin:window|close", "{}", own, "main", false,
       "Command plugin:window|close not allowed by ACL"},
      {"dragging the window is refused", "plugin:window|start_dragging", "{}", own, "main", false,
       "Command plugin:window|start_dragging not allowed by ACL"},
      {"resizing the window is refused", "plugin:window|set_size", "{}", own, "main", false,
       "Command plugin:window|set_size not allowed by ACL"},
      {"open_url with a web address", "plugin:opener|open_url", R"({"url":"https://example.com/"})",
       own, "main", true, nullptr},
      {"open_url with a local file", "plugin:opener|open_url", R"({"url":"file:///etc/passwd"})",
       own, "main", false, "Not allowed to open url file:///etc/passwd"},
      {"open_path is refused", "plugin:opener|open_path", R"({"path":"/etc/passwd"})", own, "main",
       false, "Command plugin:opener|open_path not allowed by ACL"},
      {"unknown application command", "delete_everything", "{}", own, "main", false,
       "Command delete_everything not found"},
      {"group name in capitals", "plugin:Window|title", "{}", own, "main", false,
       "Command plugin:Window|title not allowed by ACL"},
      {"granted command without a handler here", "plugin:event|listen", "{}", own, "main", false,
       "Command listen not found"},
      {"window title from another origin", "plugin:window|title", "{}", other, "main", false,
       "Command plugin:window|title not allowed by ACL"},
      {"open_url from another origin", "plugin:opener|open_url",
       R"({"url":"https://example.com/"})", other, "main", false,
       "Command plugin:opener|open_url not allowed by ACL"},
      {"the program's command from another origin", "get_network_interfaces", "{}", other, "main",
       true, "interfaces"},
      {"window title from another window", "plugin:window|title", "{}", own, "settings", false,
       "Command plugin:window|title not allowed by ACL"},
  };
  const PermissionTable table = application_permission_table();
  for (const GrantCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto opener = std::make_shared<FakeOpener>();
    host::PluginHandlers plugins;
    plugins["opener"] = host::opener_plugin(opener).handle;
    plugins["window"] = [](std::string_view command, const HostCall&,
                           const std::vector<CommandGrant>&, const PermissionTable&,
                           host::CallResponder& responder) {
      if (command != "title") return false;
      responder.resolve("\"Orvexa\"");
      return true;
    };
    const host::ApplicationCommandHandler application =
        [](std::string_view command, std::string_view, host::CallResponder& responder) {
          if (command != "get_network_interfaces") return false;
          responder.resolve("\"interfaces\"");
          return true;
        };
    RecordingResponder responder;
    host::route_call({c.command, c.arguments, c.page_url, c.window_label, c.window_label}, table,
                     plugins, application, responder);
    ASSERT_EQ(responder.answers.size(), 1u);
    EXPECT_EQ(responder.answers[0].resolved, c.resolved);
    EXPECT_EQ(nlohmann::json::parse(responder.answers[0].json), c.value);
    const bool opened = c.resolved && c.command == "plugin:opener|open_url";
    EXPECT_EQ(opener->opened, opened ? std::vector<std::string>{"url https://example.com/"}
                                     : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace orvexa::shell
