/*
 * Drives the message glue between page and host with doubles in place of the web view's COM
 * objects. A posted message goes in through the fixture's send(), the glue checks its source and
 * content, the bridge's dispatch records the call and answers it, and the reply is read back from
 * what the sender double was given to post. The cases fall into three outcomes: a call that is
 * dispatched and answered, a refused call that gets an error with its id, and a message dropped
 * without a word. Page events, which go the other way, and the bridge script are checked on their
 * own at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/win/page_event_relay.h"
#include "host/win/web_message_bridge.h"
#include "webview2_doubles.h"
#include "webview2_doubles_webview.h"

namespace orvexa::host::win {
namespace {

using nlohmann::json;

// 64 characters; the refusal cases below cut it to 63 and lengthen it to 65, so they depend on
// this length.
constexpr char secret[] = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
constexpr char own_page[] = "http://orvexa.localhost/index.html";

// A call as the page's script posts it.
json call_message(json id, const std::string& command, json args) {
  return {
      {"secret", secret}, {"id", std::move(id)}, {"command", command}, {"args", std::move(args)}};
}

// Holds one sender double and one bridge for a whole test. Tests change the bridge's labels or
// answer_ between sends, and clear calls_ themselves when they send more than once, because send()
// empties only the posted replies.
class WebMessageTest : public testing::Test {
 protected:
  // Hands one message to the glue as the web view would and returns what it posted back, each
  // posted text parsed.
  std::vector<json> send(const std::string& source, const std::string& message_json) {
    auto message = make_double<WebMessageReceivedEventArgsDouble>(wide(source), wide(message_json));
    // EXPECT rather than ASSERT here and below: a fatal assertion returns without a value, which a
    // function returning a vector cannot do.
    EXPECT_EQ(handle_web_message(sender_.get(), message.get(), bridge_), S_OK);
    // Whatever the glue took from the doubles it gave back.
    EXPECT_EQ(message->references(), 1u) << message_json;
    EXPECT_EQ(sender_->references(), 1u) << message_json;
    EXPECT_TRUE(sender_->posted_strings.empty()) << "answers go out as JSON, not as text";
    std::vector<json> posted;
    for (const std::wstring& text : sender_->posted_json) {
      // With exceptions off, a bad text parses to a discarded value, so it is reported by the
      // check below instead of ending the test with a throw.
      posted.push_back(json::parse(utf8(text), nullptr, false));
      EXPECT_FALSE(posted.back().is_discarded()) << "not JSON: " << utf8(text);
    }
    // Emptied so that the next send returns only its own replies.
    sender_->posted_json.clear();
    return posted;
  }
  // For messages that a json value can hold. A std::string argument picks the overload above and
  // goes out untouched, which the malformed texts need; here it would be quoted as a JSON string.
  std::vector<json> send(const std::string& source, const json& message) {
    return send(source, message.dump());
  }

  ComPtr<WebViewDouble> sender_ = make_double<WebViewDouble>();
  std::vector<HostCall> calls_;
  // How the dispatcher answers each call it gets.
  std::function<void(CallResponder&)> answer_ = [](CallResponder& responder) {
    responder.resolve(R"({"title":"Orvexa"})");
  };
  WebMessageBridge bridge_{.secret = secret,
                           .language = "de",
                           .window_label = "main",
                           .webview_label = "main",
                           .dispatch = [this](const HostCall& call, CallResponder& responder) {
                             // Recorded before answering, so a call counts as dispatched even when
                             // answer_ does nothing. answer_ is looked up on each call, so a test
                             // can replace it after the bridge is built.
                             calls_.push_back(call);
                             answer_(responder);
                           }};
};

TEST_F(WebMessageTest, CallFromTheOwnPageReachesDispatchAndItsAnswerGoesBackWithItsId) {
  struct Case {
    std::string source;
    std::string window_label;
    std::string webview_label;
  };
  // The last case gives the bridge labels that differ from the "main" in the arguments: the labels
  // in the call must come from the bridge, not from what the page sent.
  const Case cases[] = {
      {own_page, "main", "main"},
      {"http://orvexa.localhost/", "main", "main"},
      {"http://orvexa.localhost/index.html?tab=2#cards", "settings", "panel"},
  };
  // The non-ASCII name has to survive the way from UTF-8 to the wide string and back.
  const json args = {{"label", "main"}, {"name", "Wi-Fi \u00fc \u7f51\u7edc"}, {"n", {1, 2}}};
  for (const Case& c : cases) {
    calls_.clear();
    bridge_.window_label = c.window_label;
    bridge_.webview_label = c.webview_label;
    const std::vector<json> posted = send(c.source, call_message(7, "plugin:window|title", args));
    ASSERT_EQ(calls_.size(), 1u) << c.source;
    EXPECT_EQ(calls_[0].command, "plugin:window|title");
    EXPECT_EQ(json::parse(calls_[0].arguments_json, nullptr, false), args)
        << calls_[0].arguments_json;
    EXPECT_EQ(calls_[0].page_url, c.source);
    EXPECT_EQ(calls_[0].window_label, c.window_label);
    EXPECT_EQ(calls_[0].webview_label, c.webview_label);
    // A braced list made up only of pairs that start with a string becomes a JSON object, so the
    // value here is an object with one member, not a nested array.
    const json expected = {{"id", 7}, {"ok", true}, {"value", {{"title", "Orvexa"}}}};
    ASSERT_EQ(posted.size(), 1u) << c.source;
    EXPECT_EQ(posted[0], expected) << posted[0].dump();
  }
}

TEST_F(WebMessageTest, CallWithoutArgumentsGetsAnEmptyObjectAndLongestNameIsTaken) {
  // 256 bytes is the longest command name taken; 257 is among the refused cases below.
  json message = call_message(1, std::string(256, 'x'), nullptr);
  // The key has to go altogether: call_message writes the nullptr as "args": null, and null
  // arguments are refused.
  message.erase("args");
  const std::vector<json> posted = send(own_page, message);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].command, std::string(256, 'x'));
  EXPECT_EQ(json::parse(calls_[0].arguments_json, nullptr, false), json::object());
  EXPECT_EQ(posted.size(), 1u);
}

TEST_F(WebMessageTest, EveryCallGetsExactlyOneAnswerWhateverTheDispatcherDoes) {
  struct Case {
    std::string what;
    json id;
    std::function<void(CallResponder&)> answer;
    bool ok;
    json value;  // for a failure without a fixed text: null, and any string will do
  };
  // Ids differ from case to case so that a reply with a stale id shows up. 9007199254740991 is
  // 2^53 - 1, the largest integer up to which a JavaScript number is exact, and must come back
  // unrounded. Silence and text that is not JSON both have to turn into a failure reply, since the
  // page would otherwise get nothing it can match to its call.
  const Case cases[] = {
      {"resolves an object",
       1,
       [](CallResponder& r) { r.resolve(R"({"a":[1,2]})"); },
       true,
       {{"a", {1, 2}}}},
      {"resolves null", 2, [](CallResponder& r) { r.resolve("null"); }, true, nullptr},
      {"resolves a string", 9007199254740991, [](CallResponder& r) { r.resolve(R"("x")"); }, true,
       "x"},
      {"rejects a text", 3, [](CallResponder& r) { r.reject(R"("Command x not found")"); }, false,
       "Command x not found"},
      {"rejects an object",
       4,
       [](CallResponder& r) { r.reject(R"({"code":3})"); },
       false,
       {{"code", 3}}},
      {"never answers", 5, [](CallResponder&) {}, false, nullptr},
      {"resolves twice", 6,
       [](CallResponder& r) {
         // The first answer counts: the reply must carry 1, and the second must not cause another
         // post.
         r.resolve("1");
         r.resolve("2");
       },
       true, 1},
      {"resolves, then rejects", 7,
       [](CallResponder& r) {
         // The late rejection must not turn the reply into a failure or add a second one.
         r.resolve("true");
         r.reject(R"("late")");
       },
       true, true},
      {"resolves text that is not JSON", 8, [](CallResponder& r) { r.resolve("{oops"); }, false,
       nullptr},
  };
  for (const Case& c : cases) {
    calls_.clear();
    answer_ = c.answer;
    const std::vector<json> posted =
        send(own_page, call_message(c.id, "get_network_interfaces", json::object()));
    EXPECT_EQ(calls_.size(), 1u) << c.what;
    ASSERT_EQ(posted.size(), 1u) << c.what;
    const json& reply = posted[0];
    // Fatal, because value() throws on anything but an object. For a missing key it gives the null
    // default, which equals none of the ids or ok flags expected here.
    ASSERT_TRUE(reply.is_object()) << c.what << ": " << reply.dump();
    EXPECT_EQ(reply.value("id", json()), c.id) << c.what << ": " << reply.dump();
    EXPECT_EQ(reply.value("ok", json()), c.ok) << c.what << ": " << reply.dump();
    const char* key = c.ok ? "value" : "error";
    ASSERT_TRUE(reply.contains(key)) << c.what << ": " << reply.dump();
    // Three members are id, ok and one of value or error, so a reply holding both fails here.
    EXPECT_EQ(reply.size(), 3u) << c.what << ": " << reply.dump();
    // Here the glue words the error itself, so only a non-empty string is asked for.
    if (!c.ok && c.value.is_null()) {
      EXPECT_TRUE(reply[key].is_string() && !reply[key].get<std::string>().empty())
          << c.what << ": " << reply.dump();
    } else {
      EXPECT_EQ(reply[key], c.value) << c.what << ": " << reply.dump();
    }
  }
}

TEST_F(WebMessageTest, RefusedCallFromTheOwnPageReachesNoHandlerAndGetsAnErrorWithItsId) {
  struct Case {
    std::string what;
    json message;
  };
  // Both helpers start from a call that would be accepted and change one key, so each case has a
  // single reason to be refused.
  auto with = [](const std::string& key, json value) {
    json message = call_message(11, "get_network_interfaces", json::object());
    message[key] = std::move(value);
    return message;
  };
  auto without = [](const std::string& key) {
    json message = call_message(11, "get_network_interfaces", json::object());
    message.erase(key);
    return message;
  };
  // The same hex digits in capitals: the secret is compared as text, not as the number it would
  // spell.
  const std::string upper_secret =
      "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";
  // The source and the id are good in each case, so even a call with a wrong secret is answered.
  // One value in braces makes a JSON array, which is how the secret and the command come to sit in
  // one.
  const Case cases[] = {
      {"another secret", with("secret", std::string(64, '7'))},
      {"the secret in capitals", with("secret", upper_secret)},
      {"the secret cut short", with("secret", std::string(secret, 63))},
      {"the secret and more", with("secret", std::string(secret) + "0")},
      {"an empty secret", with("secret", "")},
      {"no secret", without("secret")},
      {"the secret in an array", with("secret", {secret})},
      {"a number for the secret", with("secret", 12345)},
      {"no command", without("command")},
      {"an empty command", with("command", "")},
      {"a number for the command", with("command", 42)},
      {"the command in an array", with("command", {"get_network_interfaces"})},
      {"a command name of 257 bytes", with("command", std::string(257, 'x'))},
      {"arguments in an array", with("args", {1, 2})},
      {"null arguments", with("args", nullptr)},
      {"arguments as text", with("args", "{}")},
      {"a number for the arguments", with("args", 3)},
  };
  for (const Case& c : cases) {
    const std::vector<json> posted = send(own_page, c.message);
    // Not fatal, so the remaining cases still run; the list is cleared next so that one stray call
    // does not fail them as well.
    EXPECT_TRUE(calls_.empty()) << c.what << " reached dispatch";
    calls_.clear();
    ASSERT_EQ(posted.size(), 1u) << c.what;
    const json& reply = posted[0];
    EXPECT_EQ(reply.value("id", json()), 11) << c.what << ": " << reply.dump();
    EXPECT_EQ(reply.value("ok", json()), false) << c.what << ": " << reply.dump();
    EXPECT_TRUE(reply.contains("error") && reply["error"].is_string())
        << c.what << ": " << reply.dump();
    EXPECT_FALSE(reply.contains("value")) << c.what << ": " << reply.dump();
  }
}

// JSON allows a lone UTF-16 surrogate as an escape, and a page string can hold one (a text cut
// in the middle of an emoji); the call still has an id and must be answered.
TEST_F(WebMessageTest, CallWithALoneSurrogateInItsArgumentsIsStillAnswered) {
  // Written as raw text because the JSON library's parser rejects a lone surrogate, so the message
  // cannot be built by parsing it into a json value first.
  const std::string message =
      R"({"secret":")" + std::string(secret) +
      R"(","id":12,"command":"get_network_interfaces","args":{"name":"a\ud83d"}})";
  const std::vector<json> posted = send(own_page, message);
  ASSERT_EQ(posted.size(), 1u) << "the call was left without an answer";
  EXPECT_EQ(posted[0].value("id", json()), 12) << posted[0].dump();
}

// What reaches the handler: lone surrogates as U+FFFD, whole pairs and an escaped backslash
// before a "u" as they were.
TEST_F(WebMessageTest, LoneSurrogatesReachTheHandlerAsReplacementCharacters) {
  struct Case {
    const char* args;      // the arguments object as the page's JSON writer sends it
    const char* expected;  // the "name" value the handler gets, as UTF-8
  };
  const Case cases[] = {
      {R"({"name":"a\ud83d"})", "a\xEF\xBF\xBD"},
      {R"({"name":"\ude00b"})", "\xEF\xBF\xBD" "b"},
      {R"({"name":"\ud83d\ud83d\ude00"})", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {R"({"name":"\ud83d\ude00"})", "\xF0\x9F\x98\x80"},
      {R"({"name":"\\ud83d"})", "\\ud83d"},
      {R"({"name":"\\\"\ud83d"})", "\\\"\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    calls_.clear();
    const std::string message = R"({"secret":")" + std::string(secret) +
                                R"(","id":3,"command":"get_network_interfaces","args":)" + c.args +
                                "}";
    const std::vector<json> posted = send(own_page, message);
    ASSERT_EQ(posted.size(), 1u) << c.args;
    ASSERT_EQ(calls_.size(), 1u) << c.args;
    // This parse may throw, and would if a lone surrogate were still in the arguments; the test
    // then fails.
    EXPECT_EQ(json::parse(calls_[0].arguments_json).value("name", ""), c.expected) << c.args;
  }
}

TEST_F(WebMessageTest, MessageWithoutACallIdFromTheOwnPageIsDroppedUnanswered) {
  json no_id = call_message(1, "get_network_interfaces", json::object());
  no_id.erase("id");
  // Only a whole number serves as an id, so "1", 1.5 and null count as none, and without one there
  // is nothing to address an error to. The text dumped twice is a JSON string whose content is a
  // valid call; it must not be unpacked and run.
  const std::string cases[] = {
      R"("hello")",
      "42",
      "null",
      "[1,2]",
      "{}",
      json(call_message(1, "get_network_interfaces", json::object()).dump()).dump(),
      no_id.dump(),
      call_message("1", "get_network_interfaces", json::object()).dump(),
      call_message(1.5, "get_network_interfaces", json::object()).dump(),
      call_message(nullptr, "get_network_interfaces", json::object()).dump(),
      "{not json",
      "",
  };
  for (const std::string& message : cases) {
    EXPECT_TRUE(send(own_page, message).empty()) << message;
    EXPECT_TRUE(calls_.empty()) << message << " reached dispatch";
    calls_.clear();
  }
}

TEST_F(WebMessageTest, MessageFromAnyOtherSourceIsDroppedUnanswered) {
  // The message sent with each is a valid call with the right secret, so the source alone has to
  // stop it. Several contain the origin's text: at the start of a longer host name, before a port,
  // after a user name or inside a path, so neither a prefix test nor a search would do.
  const char* sources[] = {
      "https://example.com/",
      "http://orvexa.localhost.evil/",
      "http://orvexa.localhost.evil/index.html",
      "https://orvexa.localhost/index.html",
      "http://orvexa.localhost:8080/index.html",
      "http://user@orvexa.localhost/index.html",
      "http://evil.example/http://orvexa.localhost/index.html",
      "data:text/html,<script>chrome.webview.postMessage(1)</script>",
      "about:blank",
      "file:///C:/index.html",
      "orvexa://localhost/index.html",
      "",
  };
  for (const char* source : sources) {
    EXPECT_TRUE(send(source, call_message(5, "get_network_interfaces", json::object())).empty())
        << source;
    EXPECT_TRUE(calls_.empty()) << source << " reached dispatch";
    calls_.clear();
  }
}

TEST_F(WebMessageTest, MissingSenderOrMessageIsIgnored) {
  // A call that would be accepted, so only the null argument keeps it from dispatch.
  auto message = make_double<WebMessageReceivedEventArgsDouble>(
      wide(own_page), wide(call_message(1, "x", json::object()).dump()));
  EXPECT_EQ(handle_web_message(nullptr, message.get(), bridge_), S_OK);
  EXPECT_EQ(handle_web_message(sender_.get(), nullptr, bridge_), S_OK);
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(sender_->posted_json.empty());
}

// A page event goes to the top-level document only while it is on the application origin, as
// {"event": name} with no id, so the bridge script never takes it for an answer.
TEST(PageEventTest, ReachesOnlyAPageOnTheApplicationOriginAsAnEventWithoutAnId) {
  const struct {
    const wchar_t* source;
    bool sent;
  } cases[] = {
      {L"http://orvexa.localhost/index.html", true},
      {L"http://orvexa.localhost/", true},
      {L"http://orvexa.localhost.example/", false},
      {L"https://orvexa.localhost/", false},
      {L"http://example.com/", false},
      {L"about:blank", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf8(c.source));
    auto view = make_double<WebViewDouble>();
    // The event check reads the address from the view itself; a message brings its source in its
    // own event arguments.
    view->source = c.source;
    send_page_event(view.get(), "network-changed");
    if (!c.sent) {
      EXPECT_TRUE(view->posted_json.empty());
      continue;
    }
    ASSERT_EQ(view->posted_json.size(), 1u);
    // Equality with a one-member object also rules out an id or any other extra key.
    EXPECT_EQ(json::parse(utf8(view->posted_json.front())), json({{"event", "network-changed"}}));
    EXPECT_EQ(view->references(), 1u);
  }
}

TEST(WebMessageScriptTest, ScriptCarriesTheSecretAndDefinesTheHostObject) {
  // The script has to carry the secret because each call must bring it back in its "secret"
  // member. Only the text is searched here; the script is not run.
  const std::string script = utf8(web_message_bridge_script(secret, "de"));
  EXPECT_NE(script.find(secret), std::string::npos);
  EXPECT_NE(script.find("__ORVEXA_HOST__"), std::string::npos);
  EXPECT_NE(script.find("http://orvexa.localhost"), std::string::npos);
}

}  // namespace
}  // namespace orvexa::host::win
