#include "host/gtk/bridge_secret.h"

#include <gtest/gtest.h>

#include <set>

namespace orvexa::host::gtk {
namespace {

TEST(BridgeSecret, IsSixtyFourHexDigitsAndFreshEveryTime) {
  std::set<std::string> seen;
  for (int i = 0; i < 16; ++i) {
    auto secret = make_bridge_secret();
    ASSERT_TRUE(secret) << secret.error();
    const std::string& hex = secret.value().hex;
    ASSERT_EQ(hex.size(), 64u);
    // The script embeds it in a string literal, so nothing but hex digits may appear.
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << hex;
    seen.insert(hex);
  }
  EXPECT_EQ(seen.size(), 16u);
}

}  // namespace
}  // namespace orvexa::host::gtk
