#include "host/gtk/command_bridge.h"

#include <gtest/gtest.h>

namespace orvexa::host::gtk {
namespace {

TEST(CommandBridge, PageScriptPatternNamesTheOriginsHostWithoutItsPort) {
  EXPECT_EQ(page_script_pattern("orvexa://localhost"), "orvexa://localhost/*");
  EXPECT_EQ(page_script_pattern("http://localhost:1420"), "http://localhost/*");
  EXPECT_EQ(page_script_pattern("http://orvexa.localhost"), "http://orvexa.localhost/*");
}

}  // namespace
}  // namespace orvexa::host::gtk
