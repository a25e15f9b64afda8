#include "host/gtk/navigation_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/application_origin.h"

namespace orvexa::host::gtk {
namespace {

// The window stays on the one origin its build takes the page from: the asset scheme in a release
// program, the development server in its development variant.
TEST(NavigationPolicy, AllowsOnlyTheOriginTheBuildTakesItsPageFrom) {
  const std::vector<std::pair<std::string, bool>> development_uris = {
      {"http://localhost:1420/", true},         {"http://localhost:1420/index.html?t=1#top", true},
      {"orvexa://localhost/index.html", false}, {"http://127.0.0.1:1420/", false},
      {"http://localhost:1421/", false},        {"http://localhost/", false},
      {"https://localhost:1420/", false},       {"https://example.com/", false},
      {"http://localhost:1420", false},         {"http://localhost:1420?q", false},
  };
  const std::vector<std::pair<std::string, bool>> program_uris = {
      {"orvexa://localhost/index.html", true},
      {"orvexa://localhost/", true},
      {"http://localhost:1420/", false},
      {"http://localhost:1420/index.html", false},
      {"http://127.0.0.1:1420/", false},
      {"orvexa://localhost.example/", false},
      {"https://example.com/", false},
      // The bridge script is added for "orvexa://localhost/*" only: no path, no bridge.
      {"orvexa://localhost", false},
      {"orvexa://localhost?x=1", false},
      {"orvexa://localhost#top", false},
      {"orvexa://localhost/?x=1#top", true},
  };
  const auto& uris = page_from_development_server ? development_uris : program_uris;
  for (const auto& [uri, allowed] : uris) EXPECT_EQ(navigation_allowed(uri), allowed) << uri;
}

}  // namespace
}  // namespace orvexa::host::gtk
