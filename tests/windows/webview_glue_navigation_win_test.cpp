/*
 * Checks that the web view stays on the application origin. Each address goes through the plain
 * decision and then through the event handler built for the navigation event, and the two must
 * agree; requests for a new window are refused whatever the address.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/win/navigation_guard.h"
#include "webview2_doubles.h"

namespace orvexa::host::win {
namespace {

TEST(NavigationGuardTest, OnlyTheApplicationOriginIsLetThrough) {
  struct Case {
    std::wstring uri;
    bool allowed;
  };
  const Case cases[] = {
      {L"http://orvexa.localhost/", true},
      {L"http://orvexa.localhost/index.html", true},
      {L"http://orvexa.localhost/index.html?tab=2#cards", true},
      {L"http://orvexa.localhost/assets/index.js", true},
      {L"https://example.com/", false},
      {L"http://example.com/index.html", false},
      {L"http://orvexa.localhost.evil/", false},
      {L"http://orvexa.localhost.evil/index.html", false},
      {L"https://orvexa.localhost/", false},
      {L"http://orvexa.localhost:8080/", false},
      {L"http://user@orvexa.localhost/", false},
      {L"http://orvexa.localhost@evil.example/", false},
      {L"http://evil.example/http://orvexa.localhost/", false},
      {L"orvexa://localhost/index.html", false},
      {L"file:///C:/x", false},
      {L"data:text/html,x", false},
      {L"javascript:alert(1)", false},
      {L"about:blank", false},
      {L"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(navigation_allowed(c.uri), c.allowed) << utf8(c.uri);
    auto arguments = make_double<NavigationStartingEventArgsDouble>(c.uri);
    EXPECT_EQ(guard_navigation(arguments.get()), S_OK) << utf8(c.uri);
    // The event is cancelled exactly when the address is not allowed; S_OK comes back either way.
    EXPECT_EQ(arguments->cancel, !c.allowed) << utf8(c.uri);
    EXPECT_EQ(arguments->references(), 1u) << utf8(c.uri);
  }
}

TEST(NavigationGuardTest, NoPageOpensAWindow) {
  // The application's own page is in the list too: being on the origin does not earn a window.
  for (const wchar_t* uri :
       {L"http://orvexa.localhost/index.html", L"https://example.com/", L"about:blank", L""}) {
    auto arguments = make_double<NewWindowRequestedEventArgsDouble>(uri);
    EXPECT_EQ(refuse_new_window(arguments.get()), S_OK) << utf8(uri);
    EXPECT_TRUE(arguments->handled) << utf8(uri);
    // A window handed back would be shown; none may be.
    for (bool given : arguments->new_window_puts) EXPECT_FALSE(given) << utf8(uri);
    EXPECT_EQ(arguments->references(), 1u) << utf8(uri);
  }
}

}  // namespace
}  // namespace orvexa::host::win
