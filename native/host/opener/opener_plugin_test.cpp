/*
 * Drives the plug-in's handler with a fake opener and a recording responder, and compares both
 * ends: the JSON answer the page would get and the text that reached the system. The first test
 * runs a table of calls against one URL scope; the second checks that an opener's failure is
 * passed on word for word and that a foreign command gets no answer at all.
 */
#include "host/opener/opener_plugin.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/call/recording_responder.h"
#include "host/opener/opener_page_script.h"
#include "host/test_pages.h"

namespace orvexa::host {
namespace {

using test_pages::kOwnPage;

// Records what reaches the system; fails when told to.
class FakeOpener final : public SystemOpener {
 public:
  OpenOutcome open_url(const std::string& url) override { return record("url " + url); }
  OpenOutcome open_path(const std::string& path) override { return record("path " + path); }
  OpenOutcome reveal_item_in_dir(const std::string& path) override {
    return record("reveal " + path);
  }

  // One entry for each accepted request, led by "url ", "path " or "reveal ", so a test can tell
  // which method was called as well as with what text.
  std::vector<std::string> opened;
  // While this is empty, requests succeed; other text makes each of them fail with that text.
  std::string failure;

 private:
  OpenOutcome record(std::string what) {
    // A failed request is not recorded, so `opened` holds successes only.
    if (!failure.empty()) return OpenOutcome::failure(failure);
    opened.push_back(std::move(what));
    return OpenOutcome::success({});
  }
};

// Fills in the URL scope alone; the rest of the table keeps its defaults.
PermissionTable table_with_scope(std::vector<std::string> allow, std::vector<std::string> deny) {
  PermissionTable table;
  table.opener_url_scope.allow = std::move(allow);
  table.opener_url_scope.deny = std::move(deny);
  return table;
}

struct OpenCase {
  std::string what;
  std::string command;
  std::string arguments;
  bool resolved;
  // The parsed answer: null for a success, the message text for a failure.
  nlohmann::json value;
  std::string opened;  // what reached the system, "" for nothing
};

TEST(OpenerPlugin, OpensOnlyAddressesInTheUrlScope) {
  const std::string refused = "Not allowed to open url ";
  const std::vector<OpenCase> cases = {
      {"web address", "open_url", R"({"url":"https://example.com/a?b#c"})", true, nullptr,
       "url https://example.com/a?b#c"},
      {"plain web address", "open_url", R"({"url":"http://example.com"})", true, nullptr,
       "url http://example.com"},
      {"mail address", "open_url", R"({"url":"mailto:ana@example.com"})", true, nullptr,
       "url mailto:ana@example.com"},
      {"telephone number", "open_url", R"({"url":"tel:+4930123"})", true, nullptr,
       "url tel:+4930123"},
      {"local file", "open_url", R"({"url":"file:///etc/passwd"})", false,
       refused + "file:///etc/passwd", ""},
      {"script address", "open_url", R"js({"url":"javascript:alert(1)"})js", false,
       refused + "javascript:alert(1)", ""},
      {"other scheme", "open_url", R"({"url":"ftp://example.com/"})", false,
       refused + "ftp://example.com/", ""},
      {"scheme text later in the address", "open_url", R"({"url":"x-https://example.com/"})", false,
       refused + "x-https://example.com/", ""},
      {"denied by the scope", "open_url", R"({"url":"https://blocked.example/x"})", false,
       refused + "https://blocked.example/x", ""},
      {"empty address", "open_url", R"({"url":""})", false, refused, ""},
      {"no address", "open_url", "{}", false, "Command open_url: missing argument url", ""},
      {"address not a string", "open_url", R"({"url":["https://a"]})", false,
       "Command open_url: argument url must be a string", ""},
      {"named program", "open_url", R"({"url":"https://example.com/","with":"firefox"})", false,
       "Command open_url: opening with a named program is not supported", ""},
      {"open a path", "open_path", R"({"path":"/srv/a.txt"})", true, nullptr, "path /srv/a.txt"},
      {"reveal a file", "reveal_item_in_dir", R"({"path":"/srv/a.txt"})", true, nullptr,
       "reveal /srv/a.txt"},
      {"reveal without a path", "reveal_item_in_dir", R"({"url":"/srv"})", false,
       "Command reveal_item_in_dir: missing argument path", ""},
  };
  const PermissionTable table = table_with_scope({"mailto:*", "tel:*", "http://*", "https://*"},
                                                 {"https://blocked.example/*"});
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh opener and responder, so the counts below belong to that case alone.
    auto opener = std::make_shared<FakeOpener>();
    const Plugin plugin = opener_plugin(opener);
    RecordingResponder responder;
    // The call carries the full name, such as "plugin:opener|open_url", while the handler is given
    // the bare command after the bar.
    const HostCall call{"plugin:opener|" + c.command, c.arguments, kOwnPage, "main", "main"};
    // Refusals return true as well, since the command was recognised and answered.
    ASSERT_TRUE(plugin.handle(c.command, call, {}, table, responder));
    ASSERT_EQ(responder.answers.size(), 1u);
    EXPECT_EQ(responder.answers[0].resolved, c.resolved);
    // Compared as parsed JSON, so the way the answer escapes its characters does not matter.
    EXPECT_EQ(nlohmann::json::parse(responder.answers[0].json), c.value);
    EXPECT_EQ(opener->opened,
              c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened});
  }
}

TEST(OpenerPlugin, PassesOnTheSystemsFailureAndDeclinesOtherCommands) {
  auto opener = std::make_shared<FakeOpener>();
  opener->failure = "Cannot open https://example.com/: xdg-open was not found";
  const Plugin plugin = opener_plugin(opener);
  EXPECT_EQ(plugin.name, "opener");
  EXPECT_EQ(plugin.page_script, opener_page_script());

  // The address is within this scope, so the rejection below can only come from the opener.
  const PermissionTable table = table_with_scope({"https://*"}, {});
  RecordingResponder responder;
  const HostCall call{"plugin:opener|open_url", R"({"url":"https://example.com/"})", kOwnPage,
                      "main", "main"};
  ASSERT_TRUE(plugin.handle("open_url", call, {}, table, responder));
  ASSERT_EQ(responder.answers.size(), 1u);
  EXPECT_FALSE(responder.answers[0].resolved);
  EXPECT_EQ(nlohmann::json::parse(responder.answers[0].json), opener->failure);

  RecordingResponder declined;
  // "open" is a prefix of two real commands, yet names must match in full. The handler goes by its
  // first argument, not by the open_url name still inside `call`.
  EXPECT_FALSE(plugin.handle("open", call, {}, table, declined));
  EXPECT_TRUE(declined.answers.empty());
}

}  // namespace
}  // namespace orvexa::host
