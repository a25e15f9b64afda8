#pragma once

#include <gtest/gtest.h>

#include "x11_window.h"

namespace orvexa::e2e {

// What a window manager must see of the main window: a 500 × 650 content area whose least and
// greatest sizes are equal (no sizing border), titled "Orvexa".
inline void expect_fixed_main_window(const X11WindowFacts& facts) {
  EXPECT_EQ(facts.width, 500);
  EXPECT_EQ(facts.height, 650);
  EXPECT_EQ(facts.min_width, 500);
  EXPECT_EQ(facts.max_width, 500);
  EXPECT_EQ(facts.min_height, 650);
  EXPECT_EQ(facts.max_height, 650);
  EXPECT_EQ(facts.title, "Orvexa");
}

}  // namespace orvexa::e2e
