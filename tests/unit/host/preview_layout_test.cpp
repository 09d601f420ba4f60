// The preview form's size: the pane's own, wherever the pane lies, also for
// a pane too large for 16-bit twips; nothing for an empty or inverted one.
#include "preview_layout.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
  PaneRect pane;
  int32_t widthPixels, heightPixels;
};

TEST(PreviewSizeFor, CoversThePane) {
  const LayoutCase cases[] = {
      // The standard pane, placed anywhere on screen.
      {{0, 0, 152, 112}, 152, 112},
      {{300, 200, 452, 312}, 152, 112},
      // The largest pane whose twips fit 16 bits at 15 a pixel, and beyond.
      {{0, 0, 2184, 2184}, 2184, 2184},
      {{0, 0, 2185, 112}, 2185, 112},
      {{-10, -20, 3830, 2380}, 3840, 2400},
      // An empty or inverted rectangle gives nothing to fill.
      {{50, 50, 50, 50}, 0, 0},
      {{60, 60, 50, 50}, 0, 0},
      // The widest rectangle 32-bit edges hold.
      {{INT32_MIN, 0, INT32_MAX, 1}, INT32_MAX, 1},
  };
  for (const LayoutCase& c : cases) {
    const PreviewSize size = PreviewSizeFor(c.pane);
    SCOPED_TRACE(testing::Message() << c.pane.left << "," << c.pane.top << ","
                                    << c.pane.right << "," << c.pane.bottom);
    EXPECT_EQ(size.widthPixels, c.widthPixels);
    EXPECT_EQ(size.heightPixels, c.heightPixels);
  }
}

}  // namespace
