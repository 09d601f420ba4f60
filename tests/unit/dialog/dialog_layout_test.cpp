// Where the dialog is placed on the screen and the colours of its two
// background gradients.
#include "dialog/dialog_gradient.h"
#include "dialog/dialog_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogPlacement, CentresAcrossAndAThirdDown) {
  struct Case {
    int screenW, screenH, formW, formH, left, top;
  };
  const Case cases[] = {
      // The client area alone, 7440 x 3645 twips.
      {19200, 15360, 7440, 3645, 5880, 3905},  // 1280 x 1024 at 15 twips a pixel
      {15360, 11520, 7440, 3645, 3960, 2625},  // 1024 x 768
      {7441, 3646, 7440, 3645, 0, 0},          // one twip to spare: truncated
      {7443, 3648, 7440, 3645, 1, 1},
      {7440, 3645, 7440, 3645, 0, 0},
      // A screen smaller than the form: truncation toward zero.
      {7437, 3641, 7440, 3645, -1, -1},
      {7435, 3638, 7440, 3645, -2, -2},
      // The outer size around that client area with a frame of 3 pixels and
      // a caption of 19 (502 x 268 pixels): the form goes up and left.
      {19200, 15360, 7530, 4020, 5835, 3780},
      {15360, 11520, 7530, 4020, 3915, 2500},
  };
  for (const Case& c : cases) {
    const TwipsPoint p = DialogPlacement(c.screenW, c.screenH, c.formW, c.formH);
    EXPECT_EQ(c.left, p.x) << c.screenW << " x " << c.screenH << ", form "
                           << c.formW << " x " << c.formH;
    EXPECT_EQ(c.top, p.y) << c.screenW << " x " << c.screenH << ", form "
                          << c.formW << " x " << c.formH;
  }
}

TEST(DialogGradient, ShadeFollowsHalfASineWave) {
  struct Case {
    int y, height, shade;
  };
  const Case cases[] = {
      {0, 200, 0},
      {200, 200, 0},    // 220 |sin(3.142)| = 0.09
      {100, 200, 220},  // the middle
      {50, 200, 156},   // 220 sin(0.7855) = 155.57
      {150, 200, 156},
      {1, 200, 3},      // 220 sin(0.01571) = 3.456
      {33, 100, 189},   // 220 sin(1.0369) = 189.38
            {0, 0, 0},        // no surface, no gradient
      {5, -3, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.shade, GradientShade(c.y, c.height))
        << "y " << c.y << " of " << c.height;
  }
}

TEST(DialogGradient, FormIsBlueAndPanelGrey) {
  struct Case {
    int y, height;
    LineColour form, panel;
  };
  const Case cases[] = {
      {0, 200, {0, 0, 30}, {30, 30, 30}},
      {100, 200, {220, 220, 250}, {250, 250, 250}},
      {200, 200, {0, 0, 30}, {30, 30, 30}},
      {50, 200, {156, 156, 186}, {186, 186, 186}},
  };
  for (const Case& c : cases) {
    const LineColour f = FormLineColour(c.y, c.height);
    const LineColour p = PanelLineColour(c.y, c.height);
    EXPECT_EQ(c.form.r, f.r) << c.y;
    EXPECT_EQ(c.form.g, f.g) << c.y;
    EXPECT_EQ(c.form.b, f.b) << c.y;
    EXPECT_EQ(c.panel.r, p.r) << c.y;
    EXPECT_EQ(c.panel.g, p.g) << c.y;
    EXPECT_EQ(c.panel.b, p.b) << c.y;
  }
}

}  // namespace
