#include "host/gtk/host_window.h"

#include <gtest/gtest.h>

namespace orvexa::host::gtk {
namespace {

TEST(HostWindow, StartsAtTheStartPageOnTheApplicationOrigin) {
  struct Case {
    std::string start_page;
    std::string address;
  };
  const Case cases[] = {
      {"index.html", "orvexa://localhost/index.html"},
      {"/index.html", "orvexa://localhost/index.html"},
      {"pages/about.html", "orvexa://localhost/pages/about.html"},
      {"", "orvexa://localhost/"},
  };
  for (const Case& c : cases) {
    WindowConfig config;
    config.start_page = c.start_page;
    EXPECT_EQ(start_address(config), c.address) << c.start_page;
  }
}

}  // namespace
}  // namespace orvexa::host::gtk
