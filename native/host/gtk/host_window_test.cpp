#include "host/gtk/host_window.h"

#include <gtest/gtest.h>

namespace orvexa::host::gtk {
namespace {

TEST(HostWindow, StartsAtTheStartPageOnTheApplicationOrigin) {
  struct Case {
    std::string start_page;
    std::string address;
  };
#ifdef ORVEXA_DEV_SERVER
  // The development server serves the page's index at its root, whatever the start page.
  const Case cases[] = {
      {"index.html", "http://localhost:1420/"},
      {"/index.html", "http://localhost:1420/"},
      {"", "http://localhost:1420/"},
  };
#else
  const Case cases[] = {
      {"index.html", "orvexa://localhost/index.html"},
      {"/index.html", "orvexa://localhost/index.html"},
      {"pages/about.html", "orvexa://localhost/pages/about.html"},
      {"", "orvexa://localhost/"},
  };
#endif
  for (const Case& c : cases) {
    WindowConfig config;
    config.start_page = c.start_page;
    EXPECT_EQ(start_address(config), c.address) << c.start_page;
  }
}

}  // namespace
}  // namespace orvexa::host::gtk
