#include "host/gtk/zoom_keys.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

namespace orvexa::host::gtk {
namespace {

TEST(ZoomKeys, CtrlWithPlusMinusOrZeroIsAZoomShortcutAndNothingElseIs) {
  struct Case {
    guint keyval;
    unsigned modifiers;
    bool zoom;
  };
  const Case cases[] = {
      {GDK_KEY_plus, GDK_CONTROL_MASK, true},
      {GDK_KEY_plus, GDK_CONTROL_MASK | GDK_SHIFT_MASK, true},  // plus typed with Shift
      {GDK_KEY_equal, GDK_CONTROL_MASK, true},                  // the plus key without Shift
      {GDK_KEY_KP_Add, GDK_CONTROL_MASK, true},
      {GDK_KEY_minus, GDK_CONTROL_MASK, true},
      {GDK_KEY_underscore, GDK_CONTROL_MASK | GDK_SHIFT_MASK, true},
      {GDK_KEY_KP_Subtract, GDK_CONTROL_MASK, true},
      {GDK_KEY_0, GDK_CONTROL_MASK, true},
      {GDK_KEY_KP_0, GDK_CONTROL_MASK, true},
      {GDK_KEY_KP_Insert, GDK_CONTROL_MASK, true},
      {GDK_KEY_plus, 0, false},
      {GDK_KEY_minus, GDK_SHIFT_MASK, false},
      {GDK_KEY_0, GDK_MOD1_MASK, false},
      {GDK_KEY_a, GDK_CONTROL_MASK, false},
      {GDK_KEY_c, GDK_CONTROL_MASK, false},
      {GDK_KEY_1, GDK_CONTROL_MASK, false},
      {GDK_KEY_Control_L, GDK_CONTROL_MASK, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_zoom_key(c.keyval, static_cast<GdkModifierType>(c.modifiers)), c.zoom)
        << gdk_keyval_name(c.keyval) << " with modifiers " << c.modifiers;
  }
}

}  // namespace
}  // namespace orvexa::host::gtk
