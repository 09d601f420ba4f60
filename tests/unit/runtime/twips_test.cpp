// The host's one rule from twips to pixels and back, at the scalings the
// dialog meets (96, 120 and 144 dpi), with the dialog's own sizes.
#include "runtime/twips.h"

#include <gtest/gtest.h>

namespace {

struct TwipsCase {
  const char* what;
  int twips;
  int at96, at120, at144;
};

TEST(Twips, ToPixelsAtEachScaling) {
  const TwipsCase cases[] = {
      {"a mark picture, 12 pixels at 96 dpi", 180, 12, 15, 18},
      {"a mark's image control", 195, 13, 16, 20},         // 16.25, 19.5
      {"Cmd_File(0)'s width", 615, 41, 51, 62},            // 51.25, 61.5
      {"Cmd_File(0)'s height", 315, 21, 26, 32},           // 26.25, 31.5
      {"Cmd_Set's width", 1155, 77, 96, 116},              // 96.25, 115.5
      {"Cmd_Set's height", 375, 25, 31, 38},               // 31.25, 37.5
      {"the panel's right edge", 7215, 481, 601, 722},     // 601.25, 721.5
      {"the client height", 3645, 243, 304, 365},          // 303.75, 364.5
      {"the frame's corner", 60, 4, 5, 6},
      {"a third of a pixel", 5, 0, 0, 1},                  // 0.33, 0.42, 0.5
      {"nothing", 0, 0, 0, 0},
      {"a half below 0 goes up", -5, 0, 0, 0},             // -0.5 at 144
      {"a pixel and a half below 0", -15, -1, -1, -1},     // -1.25, -1.5
      {"a place left of the screen", -4860, -324, -405, -486},
  };
  for (const TwipsCase& c : cases) {
    EXPECT_EQ(TwipsToPixels(c.twips, 96), c.at96) << c.what;
    EXPECT_EQ(TwipsToPixels(c.twips, 120), c.at120) << c.what;
    EXPECT_EQ(TwipsToPixels(c.twips, 144), c.at144) << c.what;
  }
  // Beyond whole twips per pixel: 168 dpi (175 %) is 8.57 twips a pixel.
  EXPECT_EQ(TwipsToPixels(615, 168), 72);  // 71.75
  // A screen that reports nothing counts as 96 dpi.
  EXPECT_EQ(TwipsToPixels(615, 0), 41);
}

TEST(Twips, PixelsBackToTwips) {
  EXPECT_EQ(PixelsToTwips(77, 96), 1155);
  EXPECT_EQ(PixelsToTwips(96, 120), 1152);
  EXPECT_EQ(PixelsToTwips(116, 144), 1160);
  EXPECT_EQ(PixelsToTwips(1280, 96), 19200);
  EXPECT_EQ(PixelsToTwips(1, 168), 9);  // 8.57
  EXPECT_EQ(PixelsToTwips(-1, 168), -9);
  EXPECT_EQ(PixelsToTwips(12, 0), 180);
}

// A form's place truncates to its pixel: the settings dialog a third down a
// 1280 x 1024 screen (3745 twips, 249.67 pixels) sits at 249, as it always
// has; places left of the screen truncate toward 0.
TEST(Twips, ScreenPositionsTruncate) {
  EXPECT_EQ(TwipsToScreenPosition(3745, 96), 249);
  EXPECT_EQ(TwipsToPixels(3745, 96), 250);
  EXPECT_EQ(TwipsToScreenPosition(5835, 96), 389);
  EXPECT_EQ(TwipsToScreenPosition(3745, 120), 312);  // 312.08
  EXPECT_EQ(TwipsToScreenPosition(3745, 144), 374);  // 374.5
  EXPECT_EQ(TwipsToScreenPosition(-14, 96), 0);
  EXPECT_EQ(TwipsToScreenPosition(-15, 96), -1);
  EXPECT_EQ(TwipsToScreenPosition(3745, 0), 249);
}

// Edges, not sizes: rectangles that meet in twips meet in pixels, and one
// that moves keeps its size.
TEST(Twips, RectanglesConvertTheirEdges) {
  const ScreenDpi dpi{144, 144};
  // Cmd_Can (6060, 1155 wide) ends where the panel (180, 7035 wide) does.
  const PixelEdges cancel = TwipsRectToPixels({6060, 3000, 1155, 375}, dpi);
  const PixelEdges panel = TwipsRectToPixels({180, 240, 7035, 2475}, dpi);
  EXPECT_EQ(cancel.right, panel.right);
  EXPECT_EQ(cancel.right, 722);
  EXPECT_EQ(cancel.Width(), 116);  // 606 to 722
  EXPECT_EQ(panel.left, 18);
  EXPECT_EQ(panel.Height(), 248);  // 24 to 272 (271.5)
  // 615 twips (61.5 pixels) moved by whole pixels, across 0 too, keep
  // their pixels: 61 from a place on a half, 62 from a whole one.
  EXPECT_EQ(TwipsRectToPixels({5, 0, 615, 10}, dpi).Width(), 61);
  EXPECT_EQ(TwipsRectToPixels({-5, 0, 615, 10}, dpi).Width(), 61);
  EXPECT_EQ(TwipsRectToPixels({10, 0, 615, 10}, dpi).Width(), 62);
  EXPECT_EQ(TwipsRectToPixels({-10, 0, 615, 10}, dpi).Width(), 62);
  // Each direction at its own dpi.
  const PixelEdges mixed = TwipsRectToPixels({180, 180, 180, 180}, ScreenDpi{96, 144});
  EXPECT_EQ(mixed.left, 12);
  EXPECT_EQ(mixed.top, 18);
  EXPECT_EQ(mixed.Width(), 12);
  EXPECT_EQ(mixed.Height(), 18);
}

}  // namespace
