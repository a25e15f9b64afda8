/*
 * Calls the handler made by app_commands directly, with a recording responder in place of a page.
 * A command the group takes returns true and records one resolved answer; any other name tried
 * here returns false and records nothing.
 */
#include "host/groups/app_commands.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "host/call/recording_responder.h"
#include "host/groups/host_version.h"
#include "host/test_pages.h"

namespace orvexa::host {
namespace {

using test_pages::kOwnPage;

TEST(AppCommands, AnswerFromTheIdentityAndTheHostsVersion) {
  const PluginCommandHandler handle = app_commands({"Orvexa", "0.1.1", "com.orvexa.app"});
  // An empty version would still match itself in the table below, so it is ruled out first.
  ASSERT_FALSE(host_version().empty());
  const std::vector<std::pair<std::string, nlohmann::json>> answers = {
      {"name", "Orvexa"},
      {"version", "0.1.1"},
      {"identifier", "com.orvexa.app"},
      {"host_version", std::string(host_version())},
      {"bundle_type", nullptr},
  };
  // Each command gets a fresh responder, so the count of one answer belongs to that command alone.
  for (const auto& [command, value] : answers) {
    RecordingResponder responder;
    const HostCall call{"plugin:app|" + command, "{}", kOwnPage, "main", "main"};
    ASSERT_TRUE(handle(command, call, {}, {}, responder)) << command;
    ASSERT_EQ(responder.answers.size(), 1u);
    EXPECT_TRUE(responder.answers[0].resolved);
    EXPECT_EQ(nlohmann::json::parse(responder.answers[0].json), value) << command;
  }
  // "Name" is here because matching depends on case: only "name" is a command.
  for (const char* command : {"register_listener", "remove_listener", "app_hide", "Name"}) {
    RecordingResponder responder;
    const HostCall call{std::string("plugin:app|") + command, "{}", kOwnPage, "main", "main"};
    EXPECT_FALSE(handle(command, call, {}, {}, responder)) << command;
    EXPECT_TRUE(responder.answers.empty());
  }
}

}  // namespace
}  // namespace orvexa::host
