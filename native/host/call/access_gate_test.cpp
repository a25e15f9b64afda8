#include "host/call/access_gate.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/application_origin.h"
#include "host/call/wildcard_match.h"
#include "host/test_pages.h"

namespace orvexa::host {
namespace {

const std::string kOrigin(application_origin);
const std::string kScheme(application_scheme);
const std::string kAuthority(application_authority);
using test_pages::kOwnIndexPage;

std::string upper_ascii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

CommandGrant local_grant(std::vector<std::string> windows, std::vector<std::string> webviews = {}) {
  CommandGrant grant;
  grant.window_patterns = std::move(windows);
  grant.webview_patterns = std::move(webviews);
  return grant;
}

// A small table that exercises every way a grant can match or miss.
PermissionTable sample_table() {
  PermissionTable table;
  table.allowed["plugin:window|title"] = {local_grant({"main", "kiosk"})};
  table.allowed["plugin:window|theme"] = {local_grant({"ma*n"})};
  table.allowed["plugin:webview|webview_size"] = {local_grant({}, {"page-*"})};
  CommandGrant remote;
  remote.origin = CommandGrant::Origin::remote;
  remote.remote_url_pattern = "https://docs.example.com/*";
  remote.window_patterns = {"*"};
  table.allowed["plugin:help|search"] = {remote};
  table.denied["plugin:window|title"] = {local_grant({"kiosk"})};
  return table;
}

struct GateCase {
  std::string what;
  std::string command;
  std::string page_url;
  std::string window_label;
  std::string webview_label;
  bool passes;
};

TEST(AccessGate, DecidesByOriginExactKeyLabelsAndDenials) {
  const std::string title = "plugin:window|title";
  const std::vector<GateCase> cases = {
      {"own page, granted window", title, kOwnIndexPage, "main", "main", true},
      {"bare origin", title, kOrigin, "main", "main", true},
      {"origin with query", title, kOrigin + "?x=1", "main", "main", true},
      {"origin with fragment", title, kOrigin + "#top", "main", "main", true},
      {"host that extends the own host", title, kOrigin + ".example.com/", "main", "main", false},
      {"user part before the host", title, kOrigin + "@example.com/", "main", "main", false},
      {"port after the host", title, kOrigin + ":8080/index.html", "main", "main", false},
      {"own origin only inside the path", title, "https://example.com/" + kOrigin + "/", "main",
       "main", false},
      {"same host, other scheme", title, "https://" + kAuthority + "/index.html", "main", "main",
       false},
      {"scheme in capitals", title, upper_ascii(kScheme) + "://" + kAuthority + "/index.html",
       "main", "main", false},
      {"host in capitals", title, kScheme + "://" + upper_ascii(kAuthority) + "/index.html", "main",
       "main", false},
      {"no authority", title, kScheme + ":" + kAuthority + "/index.html", "main", "main", false},
      {"blank page", title, "about:blank", "main", "main", false},
      {"no page URL", title, "", "main", "main", false},
      {"other window label", title, kOwnIndexPage, "settings", "settings", false},
      {"window label in other case", title, kOwnIndexPage, "Main", "Main", false},
      {"window label that extends the granted one", title, kOwnIndexPage, "main2", "main2", false},
      {"empty window label", title, kOwnIndexPage, "", "", false},
      {"denial beats a grant", title, kOwnIndexPage, "kiosk", "kiosk", false},
      {"window pattern with a wildcard", "plugin:window|theme", kOwnIndexPage, "main", "x", true},
      {"wildcard still needs the ends", "plugin:window|theme", kOwnIndexPage, "mainx", "x", false},
      {"web-view pattern alone", "plugin:webview|webview_size", kOwnIndexPage, "other", "page-7",
       true},
      {"web-view pattern misses", "plugin:webview|webview_size", kOwnIndexPage, "main", "main",
       false},
      {"remote grant from its site", "plugin:help|search", "https://docs.example.com/a", "w", "w",
       true},
      {"remote grant from another site", "plugin:help|search", "https://docs.example.com.evil/",
       "w", "w", false},
      {"remote grant never serves the own page", "plugin:help|search", kOwnIndexPage, "w", "w",
       false},
      {"group name in capitals", "plugin:Window|title", kOwnIndexPage, "main", "main", false},
      {"key with trailing space", "plugin:window|title ", kOwnIndexPage, "main", "main", false},
      {"plug-in name without command", "plugin:window", kOwnIndexPage, "main", "main", false},
      {"ungranted command", "plugin:window|close", kOwnIndexPage, "main", "main", false},
      {"application command, own page", "get_network_interfaces", kOwnIndexPage, "main", "main",
       true},
      {"application command, any page", "anything", "https://example.com/", "x", "x", true},
  };
  const PermissionTable table = sample_table();
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.what);
    const HostCall call{c.command, "{}", c.page_url, c.window_label, c.webview_label};
    const AccessDecision decision = check_access(call, table);
    ASSERT_EQ(decision.ok(), c.passes);
    if (!c.passes) {
      EXPECT_EQ(decision.error(), "Command " + c.command + " not allowed by ACL");
    } else if (decision.value().name.is_plugin) {
      EXPECT_FALSE(decision.value().grants.empty());
    }
  }
}

TEST(AccessGate, HandsOnTheSplitNameAndOnlyTheMatchingGrants) {
  PermissionTable table;
  CommandGrant for_main = local_grant({"main"});
  for_main.scope = "for-main";
  CommandGrant for_other = local_grant({"other"});
  for_other.scope = "for-other";
  table.allowed["plugin:window|title"] = {for_other, for_main};

  const HostCall call{"plugin:window|title", "{}", kOwnIndexPage, "main", "main"};
  const AccessDecision decision = check_access(call, table);
  ASSERT_TRUE(decision.ok());
  EXPECT_TRUE(decision.value().name.is_plugin);
  EXPECT_EQ(decision.value().name.group, "window");
  EXPECT_EQ(decision.value().name.command, "title");
  ASSERT_EQ(decision.value().grants.size(), 1u);
  EXPECT_EQ(decision.value().grants[0].scope, "for-main");
}

TEST(AccessGate, ApplicationCommandsNeedAGrantOnlyWhenTheTableDeclaresPermissions) {
  PermissionTable table;
  const HostCall call{"get_network_interfaces", "{}", kOwnIndexPage, "main", "main"};
  const AccessDecision exempt = check_access(call, table);
  ASSERT_TRUE(exempt.ok());
  EXPECT_FALSE(exempt.value().name.is_plugin);
  EXPECT_EQ(exempt.value().name.command, "get_network_interfaces");

  table.app_commands_have_permissions = true;
  const AccessDecision refused = check_access(call, table);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "Command get_network_interfaces not allowed by ACL");

  table.allowed["get_network_interfaces"] = {local_grant({"main"})};
  EXPECT_TRUE(check_access(call, table).ok());
}

// The window trusts one origin: the program its asset origin, where the development server's
// pages are foreign; the development variant the development server, where the asset origin is.
TEST(AccessGate, TrustsOnlyTheOriginTheBuildTakesItsPageFrom) {
  const std::string asset_page = std::string(asset_origin) + "/index.html";
  const std::vector<std::pair<std::string, bool>> development_pages = {
      {"http://localhost:1420/", true},
      {"http://localhost:1420/src/App.vue", true},
      {asset_page, false},
      {"http://127.0.0.1:1420/", false},
      {"http://localhost:1421/", false},
      {"https://localhost:1420/", false},
      {"ws://localhost:1420/", false},
  };
  const std::vector<std::pair<std::string, bool>> program_pages = {
      {asset_page, true},
      {"http://localhost:1420/", false},
      {"http://localhost:1420/index.html", false},
      {"http://127.0.0.1:1420/", false},
  };
  const auto& pages = page_from_development_server ? development_pages : program_pages;
  PermissionTable table;
  table.allowed["plugin:window|title"] = {local_grant({"main"})};
  for (const auto& [page, passes] : pages) {
    const HostCall call{"plugin:window|title", "{}", page, "main", "main"};
    EXPECT_EQ(check_access(call, table).ok(), passes) << page;
  }
}

TEST(WildcardMatch, MatchesTheWholeTextWithStarsForAnyRun) {
  struct Case {
    std::string pattern;
    std::string text;
    bool matches;
  };
  const Case cases[] = {
      {"", "", true},
      {"", "a", false},
      {"*", "", true},
      {"*", "anything at all", true},
      {"main", "main", true},
      {"main", "main ", false},
      {"main", "mai", false},
      {"https://*", "https://example.com/", true},
      {"https://*", "http://example.com/", false},
      {"https://*", "xhttps://example.com/", false},
      {"mailto:*", "mailto:", true},
      {"*.example.com", "a.example.com.evil", false},
      {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},
      {"a*a*a*a*a*b", std::string(2000, 'a'), false},
      {"**", "x", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matches_wildcard(c.pattern, c.text), c.matches)
        << "pattern \"" << c.pattern << "\" text \"" << c.text << "\"";
  }
}

}  // namespace
}  // namespace orvexa::host
