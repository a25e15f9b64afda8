/*
 * Drives route_call with a small permission table, demo handlers and a responder that keeps what
 * it is given. The handlers note in a shared Reached which commands got to them, and each demo
 * command name selects one way of behaving, such as answering twice or throwing. The tests then
 * compare the number of answers, their content and the handlers reached.
 */
#include "host/call/command_router.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/call/recording_responder.h"
#include "host/test_pages.h"

namespace orvexa::host {
namespace {

using test_pages::kOwnIndexPage;

// What reached the handlers during one call.
struct Reached {
  std::vector<std::string> plugin_commands;
  // One entry for each plug-in call: how many grants the router handed over with it.
  std::vector<std::size_t> grant_counts;
  std::vector<std::string> application_commands;
};

// Holds no entry for "plugin:demo|close", which gives the gate something to refuse, and grants a
// command of the group "nohandler", for which demo_plugins registers nothing. The pattern "main"
// matches the label the tests' calls carry.
PermissionTable demo_table() {
  CommandGrant grant;
  grant.window_patterns = {"main"};
  PermissionTable table;
  for (const char* key :
       {"plugin:demo|echo", "plugin:demo|unknown", "plugin:demo|twice", "plugin:demo|silent",
        "plugin:demo|throws", "plugin:demo|throws_int", "plugin:nohandler|anything"}) {
    table.allowed[key] = {grant};
  }
  return table;
}

// The handler keeps a reference to `reached`, which must outlive the returned map.
PluginHandlers demo_plugins(Reached& reached) {
  PluginHandlers plugins;
  plugins["demo"] = [&reached](std::string_view command, const HostCall& call,
                               const std::vector<CommandGrant>& grants, const PermissionTable&,
                               CallResponder& responder) {
    // Recorded before the branches, so commands that throw or are declined count as reached too.
    reached.plugin_commands.emplace_back(command);
    reached.grant_counts.push_back(grants.size());
    if (command == "echo") {
      responder.resolve(call.arguments_json);
    } else if (command == "twice") {
      // The first answer has to win: the test expects the value 1, and this rejection must not
      // come through.
      responder.resolve("1");
      responder.reject("\"second\"");
    } else if (command == "throws") {
      throw std::runtime_error("boom");
    } else if (command == "throws_int") {
      // An int is no std::exception, so this exercises the router's catch-all branch, whose text
      // carries no reason.
      throw 7;
    } else if (command != "silent") {
      // Reached by "unknown". The command "silent" skips this branch and returns true below
      // without having answered.
      return false;
    }
    return true;
  };
  return plugins;
}

// Notes every command it is offered, including those it declines. As with the plug-ins, `reached`
// must outlive the handler.
ApplicationCommandHandler demo_application(Reached& reached) {
  return [&reached](std::string_view command, std::string_view, CallResponder& responder) {
    reached.application_commands.emplace_back(command);
    if (command == "get_thing") {
      responder.resolve("[1,2]");
      return true;
    }
    if (command == "answers_but_declines") {
      // Answers and yet returns false: the router's "not found" must then be dropped in favour of
      // "kept".
      responder.resolve("\"kept\"");
      return false;
    }
    return false;
  };
}

struct RouteCase {
  std::string what;
  std::string command;
  std::string page_url;
  bool resolved;
  // For a rejection this is a JSON string, because error texts go out as JSON strings.
  nlohmann::json value;             // the answer, parsed
  std::string plugin_reached;       // "" when no plug-in handler may run
  std::string application_reached;  // "" when the application handler may not run
};

TEST(CommandRouter, AnswersEveryCallExactlyOnceInTheGateAndDispatchOrder) {
  // Braced values follow the JSON library's list rules: {{"n", 1}} is the object {"n":1} and {1,
  // 2} is the array [1,2]. The command "get_thing" has no entry in the table and still resolves,
  // even from another origin, whereas the granted plug-in command is refused there.
  const std::vector<RouteCase> cases = {
      {"granted plug-in command", "plugin:demo|echo", kOwnIndexPage, true, {{"n", 1}}, "echo", ""},
      {"refused at the gate", "plugin:demo|close", kOwnIndexPage, false,
       "Command plugin:demo|close not allowed by ACL", "", ""},
      {"granted, but from another origin", "plugin:demo|echo", "https://example.com/", false,
       "Command plugin:demo|echo not allowed by ACL", "", ""},
      {"granted, handler does not know it", "plugin:demo|unknown", kOwnIndexPage, false,
       "Command unknown not found", "unknown", ""},
      {"granted, group has no handler", "plugin:nohandler|anything", kOwnIndexPage, false,
       "Command anything not found", "", ""},
      {"handler answers twice", "plugin:demo|twice", kOwnIndexPage, true, 1, "twice", ""},
      {"handler takes the call without answering", "plugin:demo|silent", kOwnIndexPage, false,
       "Command plugin:demo|silent gave no answer", "silent", ""},
      {"handler throws", "plugin:demo|throws", kOwnIndexPage, false,
       "Command plugin:demo|throws failed: boom", "throws", ""},
      {"handler throws something else", "plugin:demo|throws_int", kOwnIndexPage, false,
       "Command plugin:demo|throws_int failed", "throws_int", ""},
      {"application command", "get_thing", kOwnIndexPage, true, {1, 2}, "", "get_thing"},
      {"application command from any origin",
       "get_thing",
       "https://example.com/",
       true,
       {1, 2},
       "",
       "get_thing"},
      {"unknown application command", "get_other", kOwnIndexPage, false,
       "Command get_other not found", "", "get_other"},
      {"application handler answers and declines", "answers_but_declines", kOwnIndexPage, true,
       "kept", "", "answers_but_declines"},
  };
  const PermissionTable table = demo_table();
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh for each case, so that answers and reached commands do not carry over into the next
    // one.
    Reached reached;
    RecordingResponder responder;
    // The "echo" case sends these arguments back, so its expected value must match them.
    const HostCall call{c.command, R"({"n":1})", c.page_url, "main", "main"};
    route_call(call, table, demo_plugins(reached), demo_application(reached), responder);

    // An ASSERT, because the lines below index answers[0] and must not run on an empty list.
    ASSERT_EQ(responder.answers.size(), 1u);
    EXPECT_EQ(responder.answers[0].resolved, c.resolved);
    // Compared after parsing, so spacing and escaping in the answer's text do not matter.
    EXPECT_EQ(nlohmann::json::parse(responder.answers[0].json), c.value);
    EXPECT_EQ(reached.plugin_commands, c.plugin_reached.empty()
                                           ? std::vector<std::string>{}
                                           : std::vector<std::string>{c.plugin_reached});
    // Each key in demo_table has one grant. When no plug-in was reached there are no counts to
    // compare.
    for (const std::size_t count : reached.grant_counts) EXPECT_EQ(count, 1u);
    EXPECT_EQ(reached.application_commands, c.application_reached.empty()
                                                ? std::vector<std::string>{}
                                                : std::vector<std::string>{c.application_reached});
  }
}

TEST(CommandRouter, WithoutAnApplicationHandlerEveryApplicationCommandIsNotFound) {
  RecordingResponder responder;
  // The two empty braces are a plug-in map without entries and an empty application handler, which
  // the router has to test before calling.
  route_call({"get_network_interfaces", "{}", kOwnIndexPage, "main", "main"}, demo_table(), {}, {},
             responder);
  ASSERT_EQ(responder.answers.size(), 1u);
  EXPECT_FALSE(responder.answers[0].resolved);
  EXPECT_EQ(nlohmann::json::parse(responder.answers[0].json),
            "Command get_network_interfaces not found");
}

// An object whose one field holds `depth` arrays inside each other: nested(2) gives {"a":[[]]}.
std::string nested(std::size_t depth) {
  return R"({"a":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

TEST(CommandRouter, MalformedCallsGetAnErrorAndReachNoHandler) {
  struct Case {
    std::string what;
    std::string command;
    std::string arguments;
    std::string reason;
  };
  const std::string not_object = "Invalid command call: the arguments are not a JSON object";
  // The oversized name is 12 + 300 = 312 bytes, and the oversized arguments are 1048576 letters
  // plus 8 bytes around them. The 400000 open brackets stay below the size limit, so they do reach
  // the parser, which must fail on them with an ordinary error.
  const std::vector<Case> cases = {
      {"empty name", "", "{}", "Invalid command call: the command name is empty"},
      {"oversized name", "plugin:demo|" + std::string(300, 'x'), "{}",
       "Invalid command call: the command name is longer than 256 bytes"},
      {"oversized arguments", "get_thing", "{\"a\":\"" + std::string(1 << 20, 'x') + "\"}",
       "Invalid command call: the arguments are larger than 1048576 bytes"},
      {"empty arguments", "get_thing", "", not_object},
      {"array arguments", "get_thing", "[]", not_object},
      {"null arguments", "get_thing", "null", not_object},
      {"string arguments", "get_thing", "\"{}\"", not_object},
      {"truncated object", "get_thing", "{\"a\":", not_object},
      {"object with trailing garbage", "get_thing", "{} {}", not_object},
      {"bytes that are not UTF-8", "get_thing", "{\"a\":\"\xff\xfe\"}", not_object},
      {"deep nesting of arrays", "get_thing", std::string(400000, '['), not_object},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reached reached;
    RecordingResponder responder;
    route_call({c.command, c.arguments, kOwnIndexPage, "main", "main"}, demo_table(),
               demo_plugins(reached), demo_application(reached), responder);
    ASSERT_EQ(responder.answers.size(), 1u);
    EXPECT_FALSE(responder.answers[0].resolved);
    EXPECT_EQ(nlohmann::json::parse(responder.answers[0].json), c.reason);
    // An error answer alone would not show this: a handler could have run before the call was
    // rejected.
    EXPECT_TRUE(reached.plugin_commands.empty());
    EXPECT_TRUE(reached.application_commands.empty());
  }
}

TEST(CommandRouter, WellFormedButDeepArgumentsStillGetOneAnswer) {
  Reached reached;
  RecordingResponder responder;
  // The text has 2 * 200000 brackets plus 6 other characters, 400006 bytes in all. That is under
  // the limit, so the router parses it in full before "echo" sends it back.
  route_call({"plugin:demo|echo", nested(200000), kOwnIndexPage, "main", "main"}, demo_table(),
             demo_plugins(reached), demo_application(reached), responder);
  ASSERT_EQ(responder.answers.size(), 1u);
  EXPECT_TRUE(responder.answers[0].resolved);
}

TEST(CommandRouter, RefusalTextsStayValidJsonWhateverTheName) {
  // \xc3 opens a two-byte UTF-8 sequence, but \x28, a plain "(", cannot continue it. Quote,
  // backslash and newline each need escaping in JSON.
  const std::string name = "plugin:demo|\xc3\x28\"\\\n";
  RecordingResponder responder;
  route_call({name, "{}", kOwnIndexPage, "main", "main"}, demo_table(), {}, {}, responder);
  ASSERT_EQ(responder.answers.size(), 1u);
  const nlohmann::json value = nlohmann::json::parse(responder.answers[0].json);
  ASSERT_TRUE(value.is_string());
  // Only the stray \xc3 became U+FFFD (\xef\xbf\xbd); the "(" after it is kept, and the escaped
  // characters come back unchanged after parsing.
  EXPECT_EQ(value.get<std::string>(), "Command plugin:demo|\xef\xbf\xbd(\"\\\n not allowed by ACL");
}

}  // namespace
}  // namespace orvexa::host
