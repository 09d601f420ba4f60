// The preview form's size: twips per pixel times the pane's pixels as 16-bit
// twips, and a pane too large for 16-bit twips still filled in pixels.
#include "preview_layout.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
  PaneRect pane;
  int twipsPerPixelX, twipsPerPixelY;
  int16_t widthTwips, heightTwips;
  bool fits;
  int32_t widthPixels, heightPixels;
};

TEST(PreviewSizeFor, CoversThePane) {
  const LayoutCase cases[] = {
      // The standard pane at 96 and at 120 dpi, placed anywhere on screen.
      {{0, 0, 152, 112}, 15, 15, 2280, 1680, true, 152, 112},
      {{300, 200, 452, 312}, 15, 15, 2280, 1680, true, 152, 112},
      {{0, 0, 152, 112}, 12, 12, 1824, 1344, true, 152, 112},
      {{0, 0, 152, 112}, 15, 12, 2280, 1344, true, 152, 112},
      // The largest pane whose twips fit, and one pixel more.
      {{0, 0, 2184, 2184}, 15, 15, 32760, 32760, true, 2184, 2184},
      {{0, 0, 2185, 112}, 15, 15, 0, 1680, false, 2185, 112},
      {{0, 0, 152, 2185}, 15, 15, 2280, 0, false, 152, 2185},
      {{-10, -20, 3830, 2380}, 15, 15, 0, 0, false, 3840, 2400},
      // An empty or inverted rectangle gives nothing to fill.
      {{50, 50, 50, 50}, 15, 15, 0, 0, true, 0, 0},
      {{60, 60, 50, 50}, 15, 15, 0, 0, true, 0, 0},
  };
  for (const LayoutCase& c : cases) {
    const PreviewSize size =
        PreviewSizeFor(c.pane, c.twipsPerPixelX, c.twipsPerPixelY);
    SCOPED_TRACE(testing::Message()
                 << c.pane.left << "," << c.pane.top << "," << c.pane.right
                 << "," << c.pane.bottom << " at " << c.twipsPerPixelX << "/"
                 << c.twipsPerPixelY);
    EXPECT_EQ(size.formWidthTwips, c.widthTwips);
    EXPECT_EQ(size.formHeightTwips, c.heightTwips);
    EXPECT_EQ(size.fitsInTwips, c.fits);
    EXPECT_EQ(size.widthPixels, c.widthPixels);
    EXPECT_EQ(size.heightPixels, c.heightPixels);
  }
}

}  // namespace
