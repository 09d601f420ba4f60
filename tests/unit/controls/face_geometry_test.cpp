// The face's nine-slice pieces in twips and pixels, the caption's place, and
// the gradient colours as the control reads and passes them.
#include "controls/face_geometry.h"

#include <gtest/gtest.h>

#include <ostream>

#include "controls/command.h"
#include "recording_surface.h"

std::ostream& operator<<(std::ostream& out, const TwipsRect& r) {
  return out << r.x << "," << r.y << " " << r.width << "x" << r.height;
}
std::ostream& operator<<(std::ostream& out, const PixelRect& r) {
  return out << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

namespace {

struct SliceCase {
  int16_t width, height;
  TwipsRect destinations[8];
};

// Sources are the same for every size: corners 60 x 60, the top and bottom
// edges 840 across, the sides 255 down.
const TwipsRect kSources[8] = {
    {0, 0, 60, 60},     {60, 0, 840, 60},  {900, 0, 60, 60},   {900, 60, 60, 255},
    {900, 315, 60, 60}, {60, 315, 840, 60}, {0, 315, 60, 60},  {0, 60, 60, 255},
};

TEST(FramePieces, NineSliceForTheDialogsButtonSizes) {
  const SliceCase cases[] = {
      // Cmd_Set / Cmd_Can: edges stretched across to 1035, sides keep 255.
      {1155, 375,
       {{0, 0, 60, 60}, {60, 0, 1035, 60}, {1095, 0, 60, 60}, {1095, 60, 60, 255},
        {1095, 315, 60, 60}, {60, 315, 1035, 60}, {0, 315, 60, 60}, {0, 60, 60, 255}}},
      // Cmd_File(0): edges compressed to 495, sides to 195.
      {615, 315,
       {{0, 0, 60, 60}, {60, 0, 495, 60}, {555, 0, 60, 60}, {555, 60, 60, 195},
        {555, 255, 60, 60}, {60, 255, 495, 60}, {0, 255, 60, 60}, {0, 60, 60, 195}}},
  };
  for (const SliceCase& c : cases) {
    const auto pieces = FramePieces(c.width, c.height);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(pieces[i].destination, c.destinations[i]) << c.width << " piece " << i;
      EXPECT_EQ(pieces[i].source, kSources[i]) << c.width << " piece " << i;
    }
  }
}

// PaintFace hands the surface the pieces in pixels; the sources in the
// picture's own 64 x 25 pixels.
TEST(FramePieces, PaintFaceDrawsThePiecesInPixels) {
  struct Case {
    int16_t width, height;
    PixelRect destinations[8];
  } cases[] = {
      {1155, 375,
       {{0, 0, 4, 4}, {4, 0, 69, 4}, {73, 0, 4, 4}, {73, 4, 4, 17},
        {73, 21, 4, 4}, {4, 21, 69, 4}, {0, 21, 4, 4}, {0, 4, 4, 17}}},
      {615, 315,
       {{0, 0, 4, 4}, {4, 0, 33, 4}, {37, 0, 4, 4}, {37, 4, 4, 13},
        {37, 17, 4, 4}, {4, 17, 33, 4}, {0, 17, 4, 4}, {0, 4, 4, 13}}},
  };
  const PixelRect sources[8] = {
      {0, 0, 4, 4},   {4, 0, 56, 4},  {60, 0, 4, 4}, {60, 4, 4, 17},
      {60, 21, 4, 4}, {4, 21, 56, 4}, {0, 21, 4, 4}, {0, 4, 4, 17},
  };
  for (const Case& c : cases) {
    RecordingSurface surface;
    surface.width = c.width;
    surface.height = c.height;
    Command button(surface, surface);
    button.PaintFace(StatePicture::Selected);
    ASSERT_EQ(surface.paints.size(), 1u);
    const Paint& paint = surface.paints[0];
    ASSERT_EQ(paint.destinations.size(), 8u);
    EXPECT_EQ(paint.picture, StatePicture::Selected);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(paint.destinations[i], c.destinations[i]) << c.width << " piece " << i;
      EXPECT_EQ(paint.sources[i], sources[i]) << c.width << " piece " << i;
    }
  }
}

// At a screen of more dots per inch the frame grows with it, its pieces
// through the runtime's rule and still meeting, each edge from the nearer
// side of the face so that all four corners have the frame's size; the
// sources are cut from the pictures drawn for that frame (18 x 31 pixels
// with a frame of 5 for 120 dpi, 20 x 38 with 6 for 144, 24 x 50 with 8
// for 192), each edge from the nearer side of the picture.
TEST(FramePieces, PiecesFollowTheScreensScaling) {
  struct Case {
    const char* what;
    int dpi;
    int16_t width, height;  // the window's size in twips at that dpi
    PixelRect destinations[8];
    PixelRect sources[8];
  } cases[] = {
      {"120 dpi, Cmd_Set as its window is made: 96 x 31 pixels, 1152 x 372 twips", 120,
       1152, 372,
       {{0, 0, 5, 5}, {5, 0, 86, 5}, {91, 0, 5, 5}, {91, 5, 5, 21},
        {91, 26, 5, 5}, {5, 26, 86, 5}, {0, 26, 5, 5}, {0, 5, 5, 21}},
       {{0, 0, 5, 5}, {5, 0, 8, 5}, {13, 0, 5, 5}, {13, 5, 5, 21},
        {13, 26, 5, 5}, {5, 26, 8, 5}, {0, 26, 5, 5}, {0, 5, 5, 21}}},
      {"144 dpi, Cmd_File(0): 62 x 32 pixels, 620 x 320 twips", 144, 620, 320,
       {{0, 0, 6, 6}, {6, 0, 50, 6}, {56, 0, 6, 6}, {56, 6, 6, 20},
        {56, 26, 6, 6}, {6, 26, 50, 6}, {0, 26, 6, 6}, {0, 6, 6, 20}},
       {{0, 0, 6, 6}, {6, 0, 8, 6}, {14, 0, 6, 6}, {14, 6, 6, 26},
        {14, 32, 6, 6}, {6, 32, 8, 6}, {0, 32, 6, 6}, {0, 6, 6, 26}}},
      // 60 twips are 4.5 pixels: 5 on the left, and 5 on the right too,
      // where 1007 of 1067 twips would round to 76 of 80 pixels (a corner
      // of 4). The frame of 5 takes the 120-dpi pictures.
      {"108 dpi: 80 x 27 pixels, 1067 x 360 twips", 108, 1067, 360,
       {{0, 0, 5, 5}, {5, 0, 70, 5}, {75, 0, 5, 5}, {75, 5, 5, 17},
        {75, 22, 5, 5}, {5, 22, 70, 5}, {0, 22, 5, 5}, {0, 5, 5, 17}},
       {{0, 0, 5, 5}, {5, 0, 8, 5}, {13, 0, 5, 5}, {13, 5, 5, 21},
        {13, 26, 5, 5}, {5, 26, 8, 5}, {0, 26, 5, 5}, {0, 5, 5, 21}}},
      // A frame of 10 pixels, larger than any picture's: the 192-dpi ones,
      // their corners stretched.
      {"240 dpi: 160 x 52 pixels, 960 x 312 twips", 240, 960, 312,
       {{0, 0, 10, 10}, {10, 0, 140, 10}, {150, 0, 10, 10}, {150, 10, 10, 32},
        {150, 42, 10, 10}, {10, 42, 140, 10}, {0, 42, 10, 10}, {0, 10, 10, 32}},
       {{0, 0, 8, 8}, {8, 0, 8, 8}, {16, 0, 8, 8}, {16, 8, 8, 34},
        {16, 42, 8, 8}, {8, 42, 8, 8}, {0, 42, 8, 8}, {0, 8, 8, 34}}},
  };
  for (const Case& c : cases) {
    RecordingSurface surface;
    surface.dpi = ScreenDpi{c.dpi, c.dpi};
    surface.width = c.width;
    surface.height = c.height;
    Command button(surface, surface);
    button.PaintFace(StatePicture::Normal);
    ASSERT_EQ(surface.paints.size(), 1u);
    const Paint& paint = surface.paints[0];
    ASSERT_EQ(paint.destinations.size(), 8u);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(paint.destinations[i], c.destinations[i]) << c.what << ", piece " << i;
      EXPECT_EQ(paint.sources[i], c.sources[i]) << c.what << ", piece " << i;
    }
  }
}

// The set of pictures for a screen: the one whose frame is the face's
// (60 twips at the screen's dpi down, in pixels), else the largest smaller
// one, else the 96-dpi set.
TEST(FramePieces, PicturesAreTheSetDrawnForTheFacesFrame) {
  const struct {
    ScreenDpi screen;
    int index, dotsPerInch, width, height;
  } cases[] = {
      {{72, 72}, 0, 96, 64, 25},     {{96, 96}, 0, 96, 64, 25},
      {{108, 108}, 1, 120, 18, 31},  {{120, 120}, 1, 120, 18, 31},
      {{132, 132}, 2, 144, 20, 38},  {{144, 144}, 2, 144, 20, 38},
      {{168, 168}, 3, 168, 22, 44},  {{192, 192}, 4, 192, 24, 50},
      {{288, 288}, 4, 192, 24, 50},  {{96, 144}, 2, 144, 20, 38},
  };
  for (const auto& c : cases) {
    const FramePictureSet set = FramePicturesFor(c.screen);
    EXPECT_EQ(set.index, c.index) << c.screen.x << "x" << c.screen.y;
    EXPECT_EQ(set.dotsPerInch, c.dotsPerInch) << c.screen.x << "x" << c.screen.y;
    EXPECT_EQ(set.width, c.width) << c.screen.x << "x" << c.screen.y;
    EXPECT_EQ(set.height, c.height) << c.screen.x << "x" << c.screen.y;
  }
}

TEST(CaptionPlace, TopIsHalfOfWhatTheCaptionAndOffsetLeave) {
  EXPECT_DOUBLE_EQ(CaptionTop(375, 195), 80.0);
  EXPECT_DOUBLE_EQ(CaptionTop(315, 195), 50.0);
  EXPECT_DOUBLE_EQ(CaptionTop(420, 195), 102.5);
  RecordingSurface surface;
  surface.height = 315;
  Command button(surface, surface);
  button.PaintFace(StatePicture::Normal);
  EXPECT_DOUBLE_EQ(button.Label().top, 50.0);
  EXPECT_EQ(button.Label().height, 195);
}

TEST(GradientColours, LiteralsReadRedGreenBlue) {
  struct Case {
    const char* literal;
    bool ok;
    Rgb colour;
  } cases[] = {
      {kGradientLightLiteral, true, {255, 255, 255}},
      {kGradientDarkLiteral, true, {0xC6, 0xC5, 0xD7}},
      {"&h0a0B0c", true, {10, 11, 12}},
      {"&HC6C5D", false, {}},
      {"HC6C5D7X", false, {}},
      {"&HC6C5DG", false, {}},
  };
  for (const Case& c : cases) {
    Rgb colour{1, 2, 3};
    EXPECT_EQ(ColourFromLiteral(c.literal, &colour), c.ok) << c.literal;
    if (c.ok) {
      EXPECT_EQ(colour.red, c.colour.red) << c.literal;
      EXPECT_EQ(colour.green, c.colour.green) << c.literal;
      EXPECT_EQ(colour.blue, c.colour.blue) << c.literal;
    }
  }
}

TEST(GradientColours, ChannelsTakeTheByteInTheHighByte) {
  EXPECT_EQ(GradientChannel(0xC6), 0xC600);
  EXPECT_EQ(GradientChannel(0xFF), 0xFF00);
  EXPECT_EQ(GradientChannel(0x00), 0x0000);
}

TEST(GradientColours, DirectionAndRectangleOfTheFill) {
  const FaceGradient upright = GradientFor(false, 77, 25);
  EXPECT_EQ(upright.right, 76);
  EXPECT_EQ(upright.bottom, 24);
  EXPECT_EQ(upright.top, (Rgb{255, 255, 255}));
  EXPECT_EQ(upright.bottomColour, (Rgb{0xC6, 0xC5, 0xD7}));
  const FaceGradient inverted = GradientFor(true, 41, 21);
  EXPECT_EQ(inverted.top, (Rgb{0xC6, 0xC5, 0xD7}));
  EXPECT_EQ(inverted.bottomColour, (Rgb{255, 255, 255}));
  EXPECT_EQ(inverted.right, 40);
  EXPECT_EQ(inverted.bottom, 20);
}

}  // namespace
