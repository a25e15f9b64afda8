#include "host/gtk/host_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/application_origin.h"

namespace orvexa::host::gtk {
namespace {

TEST(HostWindow, StartsAtTheStartPageOnTheApplicationOrigin) {
  struct Case {
    std::string start_page;
    std::string address;
  };
  // The development server serves the page's index at its root, whatever the start page.
  const std::vector<Case> development_cases = {
      {"index.html", "http://localhost:1420/"},
      {"/index.html", "http://localhost:1420/"},
      {"", "http://localhost:1420/"},
  };
  const std::vector<Case> program_cases = {
      {"index.html", "orvexa://localhost/index.html"},
      {"/index.html", "orvexa://localhost/index.html"},
      {"pages/about.html", "orvexa://localhost/pages/about.html"},
      {"", "orvexa://localhost/"},
  };
  for (const Case& c : page_from_development_server ? development_cases : program_cases) {
    WindowConfig config;
    config.start_page = c.start_page;
    EXPECT_EQ(start_address(config), c.address) << c.start_page;
  }
}

}  // namespace
}  // namespace orvexa::host::gtk
