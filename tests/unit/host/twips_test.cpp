// Twips per pixel from the screen's dots per inch, and the conversions.
#include "runtime/twips.h"

#include <gtest/gtest.h>

namespace {

TEST(Twips, PerPixelFromDotsPerInch) {
  EXPECT_EQ(TwipsPerPixel(96), 15);
  EXPECT_EQ(TwipsPerPixel(120), 12);
  EXPECT_EQ(TwipsPerPixel(144), 10);
  // A screen that reports nothing counts as the usual 96 dpi.
  EXPECT_EQ(TwipsPerPixel(0), 15);
}

TEST(Twips, ConvertBothWays) {
  EXPECT_EQ(PixelsToTwips(152, 15), 2280);
  EXPECT_EQ(PixelsToTwips(112, 15), 1680);
  EXPECT_EQ(TwipsToPixels(2280, 15), 152);
  EXPECT_EQ(TwipsToPixels(1680, 12), 140);
  EXPECT_EQ(TwipsToPixels(29, 15), 1);
  EXPECT_EQ(TwipsToPixels(100, 0), 0);
}

}  // namespace
