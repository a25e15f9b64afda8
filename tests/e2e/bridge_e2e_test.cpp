#include <nlohmann/json.hpp>
#include <string>

#include "host_session_test.h"
#include "page_script.h"

namespace orvexa::e2e {
namespace {

using nlohmann::json;

json success(json value) { return {{"ok", true}, {"value", std::move(value)}}; }
json failure(json error) { return {{"ok", false}, {"error", std::move(error)}}; }

using BridgeTest = HostSessionTest;

// Calls made from the page through window.__ORVEXA_HOST__.invoke, as the page makes them.
TEST_F(BridgeTest, PageCallsPassTheGateOrGetTheExactRefusal) {
  struct Case {
    std::string command;
    json args;
    json settled;
  };
  const Case cases[] = {
      {"get_network_interfaces", json::object(), success(json::parse(two_records_json))},
      {"plugin:window|title", json::object(), success("Orvexa")},
      {"plugin:window|inner_size", json::object(), success({{"width", 500}, {"height", 650}})},
      {"plugin:window|is_resizable", json::object(), success(false)},
      {"plugin:app|name", json::object(), success("Orvexa")},
      {"plugin:app|version", json::object(), success("0.1.1")},
      {"plugin:app|identifier", json::object(), success("com.orvexa.app")},
      {"plugin:window|close", json::object(),
       failure("Command plugin:window|close not allowed by ACL")},
      {"plugin:window|start_dragging", json::object(),
       failure("Command plugin:window|start_dragging not allowed by ACL")},
      {"plugin:opener|open_path",
       {{"path", "/etc"}},
       failure("Command plugin:opener|open_path not allowed by ACL")},
      {"plugin:Window|title", json::object(),
       failure("Command plugin:Window|title not allowed by ACL")},
      {"no_such_command", json::object(), failure("Command no_such_command not found")},
      {"plugin:event|emit", {{"event", "x"}}, failure("Command emit not found")},
      {"plugin:opener|open_url",
       {{"url", "file:///etc/passwd"}},
       failure("Not allowed to open url file:///etc/passwd")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(invoke_from_page(view(), c.command, c.args), c.settled) << c.command;
  }
  EXPECT_TRUE(session_->opener().opened.empty());
}

TEST_F(BridgeTest, OpenUrlWithAWebAddressReachesTheSystemOpener) {
  session_->opener().opened.clear();
  EXPECT_EQ(invoke_from_page(view(), "plugin:opener|open_url", {{"url", "https://example.com/"}}),
            success(nullptr));
  EXPECT_EQ(session_->opener().opened, std::vector<std::string>{"url:https://example.com/"});
}

// Messages posted straight to the handler, past the injected script: `SECRET` stands for this
// launch's real secret.
TEST_F(BridgeTest, MessagesFailingTheChecksAreAnsweredWithAnErrorAndReachNoHandler) {
  const std::string outside = "Command bridge refused a call from outside the application";
  struct Case {
    std::string message;
    std::string error;  // the start of the error text
  };
  const Case cases[] = {
      {"42", "Malformed command bridge message: not an object"},
      {"'get_network_interfaces'", "Malformed command bridge message: not an object"},
      {"null", "Malformed command bridge message: not an object"},
      {"[SECRET, 'get_network_interfaces']", "Malformed command bridge message: not an object"},
      {"{command: 'get_network_interfaces', args: {}}", outside},
      {"{secret: 'wrong', command: 'get_network_interfaces', args: {}}", outside},
      {"{secret: SECRET.slice(1), command: 'get_network_interfaces', args: {}}", outside},
      {"{secret: 7, command: 'get_network_interfaces', args: {}}", outside},
      {"{secret: SECRET, args: {}}", "Malformed command bridge message: no command name"},
      {"{secret: SECRET, command: 7}", "Malformed command bridge message: no command name"},
      {"{secret: SECRET, command: ''}", "Malformed command bridge message: no command name"},
      {"{secret: SECRET, command: 'x'.repeat(5000)}",
       "Malformed command bridge message: the command name is too long"},
      {"{secret: SECRET, command: 'get_network_interfaces', args: [1]}",
       "Malformed command bridge message: the arguments are not an object"},
      {"{secret: SECRET, command: 'get_network_interfaces', args: 'x'}",
       "Malformed command bridge message: the arguments are not an object"},
      {"{secret: SECRET, command: 'get_network_interfaces', args: {blob: 'x'.repeat(2 << 20)}}",
       "Malformed command bridge message: the arguments are larger than 1 MiB"},
  };
  const std::string secret = json(session_->host().bridge_secret()).dump();
  const int calls_before = session_->command().calls;
  for (const Case& c : cases) {
    std::string message = c.message;
    for (auto at = message.find("SECRET"); at != std::string::npos; at = message.find("SECRET")) {
      message.replace(at, 6, secret);
    }
    auto reply = run_page_script(
        view(),
        "return await window.webkit.messageHandlers.orvexa_bridge.postMessage(" + message + ");");
    ASSERT_TRUE(reply) << c.message << ": " << reply.error();
    EXPECT_EQ(reply.value(), failure(c.error)) << c.message;
  }
  EXPECT_EQ(session_->command().calls, calls_before);

  // The same road with the right secret and a proper message is open, and the page still works.
  auto proper = run_page_script(
      view(), "return await window.webkit.messageHandlers.orvexa_bridge.postMessage({secret: " +
                  secret + ", command: 'get_network_interfaces', args: {}});");
  ASSERT_TRUE(proper) << proper.error();
  EXPECT_EQ(proper.value(), success(json::parse(two_records_json)));
  EXPECT_EQ(session_->command().calls, calls_before + 1);
  EXPECT_EQ(invoke_from_page(view(), "plugin:window|title"), success("Orvexa"));
}

TEST_F(BridgeTest, ThePageCannotReplaceTheBridge) {
  auto replaced = run_page_script(view(), R"js(
    const before = window.__ORVEXA_HOST__;
    try { window.__ORVEXA_HOST__ = { invoke: () => 'fake' }; } catch (e) {}
    try { before.invoke = () => 'fake'; } catch (e) {}
    return window.__ORVEXA_HOST__ === before && before.invoke('x') !== 'fake';)js");
  ASSERT_TRUE(replaced) << replaced.error();
  EXPECT_EQ(replaced.value(), true);
}

}  // namespace
}  // namespace orvexa::e2e
