/*
 * Computes where the parts of the button's face lie and which colours fill it, without drawing
 * anything. FramePieces lays out the frame in twips, FramePicturesFor picks the pictures for the
 * screen, and ToPixelsWithin turns a rectangle into pixels inside the area it is cut from or drawn
 * into. No state is kept between calls, so the order of calls is free.
 */
#include "controls/face_geometry.h"

bool operator==(const PixelRect& a, const PixelRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool operator==(const Rgb& a, const Rgb& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

const char kGradientLightLiteral[] = "&HFFFFFF";
const char kGradientDarkLiteral[] = "&HC6C5D7";

namespace {

int16_t I16(int value) { return static_cast<int16_t>(value); }

}  // namespace

// For a control of 1200 x 375 twips, right is 1140 and across is 1080, so the 840 twip top edge is
// stretched to 1080 while the side edges keep their 255.
std::array<FramePiece, 8> FramePieces(int16_t width, int16_t height) {
  const int16_t f = kFrameTwips;
  const int16_t right = I16(width - f);
  const int16_t bottom = I16(height - f);
  const int16_t across = I16(width - 2 * f);
  const int16_t down = I16(height - 2 * f);
  const int16_t pictureRight = I16(kPictureWidthTwips - f);    // 900
  const int16_t pictureBottom = I16(kPictureHeightTwips - f);  // 315
  const int16_t midW = kPictureMiddleWidthTwips;
  const int16_t midH = kPictureMiddleHeightTwips;
  return {{
      {{0, 0, f, f}, {0, 0, f, f}},
      {{f, 0, across, f}, {f, 0, midW, f}},
      {{right, 0, f, f}, {pictureRight, 0, f, f}},
      {{right, f, f, down}, {pictureRight, f, f, midH}},
      {{right, bottom, f, f}, {pictureRight, pictureBottom, f, f}},
      {{f, bottom, across, f}, {f, pictureBottom, midW, f}},
      {{0, bottom, f, f}, {0, pictureBottom, f, f}},
      {{0, f, f, down}, {0, f, f, midH}},
  }};
}

namespace {

const FramePictureSet kFramePictureSets[kFramePictureSetCount] = {
    {0, 96, 64, 25}, {1, 120, 18, 31}, {2, 144, 20, 38}, {3, 168, 22, 44}, {4, 192, 24, 50},
};

// An edge `twips` into an extent of `extentTwips` (`extentPixels`), from
// the nearer side.
int EdgeWithin(int twips, int extentTwips, int extentPixels, int dotsPerInch) {
  // An edge exactly in the middle counts as near. Edge 900 of 960 twips over 64 pixels is far: 64
  // less 60 twips (4 pixels at 96 dpi) gives 60.
  if (2 * twips <= extentTwips) return TwipsToPixels(twips, dotsPerInch);
  return extentPixels - TwipsToPixels(extentTwips - twips, dotsPerInch);
}

}  // namespace

FramePictureSet FramePicturesFor(const ScreenDpi& screen) {
  const int frame = TwipsToPixels(kFrameTwips, screen.y);
  FramePictureSet chosen = kFramePictureSets[0];
  // The table has to stay in ascending order, because the last set that fits wins. Frames are
  // compared in whole pixels, not dpi: at 110 dpi the frame is 4.58, rounded to 5 pixels, so the
  // 120 dpi set is taken. Above 192 dpi the last set stays chosen.
  for (const FramePictureSet& set : kFramePictureSets) {
    if (TwipsToPixels(kFrameTwips, set.dotsPerInch) <= frame) chosen = set;
  }
  return chosen;
}

PixelRect ToPixelsWithin(const TwipsRect& rect, const PieceArea& area, const ScreenDpi& dpi) {
  const int left = EdgeWithin(rect.x, area.widthTwips, area.widthPixels, dpi.x);
  const int right = EdgeWithin(rect.x + rect.width, area.widthTwips, area.widthPixels, dpi.x);
  const int top = EdgeWithin(rect.y, area.heightTwips, area.heightPixels, dpi.y);
  const int bottom = EdgeWithin(rect.y + rect.height, area.heightTwips, area.heightPixels, dpi.y);
  return {left, top, right - left, bottom - top};
}

// Dividing as double keeps half twips: heights 376 and 195 give 80.5. A control lower than 215
// twips with that caption gets a negative top.
double CaptionTop(int16_t height, int16_t captionHeight) {
  return (static_cast<double>(height) - captionHeight - kCaptionOffsetTwips) / 2.0;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool ColourFromLiteral(const std::string& literal, Rgb* colour) {
  if (literal.size() != 8 || literal[0] != '&' || (literal[1] != 'H' && literal[1] != 'h')) {
    return false;
  }
  // The digits are gathered here first, so a literal that fails halfway leaves *colour as the
  // caller set it; GradientFor's preset colours rely on that.
  uint8_t bytes[3];
  for (int i = 0; i < 3; ++i) {
    const int high = HexDigit(literal[2 + 2 * i]);
    const int low = HexDigit(literal[3 + 2 * i]);
    if (high < 0 || low < 0) return false;
    bytes[i] = static_cast<uint8_t>(high * 16 + low);
  }
  *colour = {bytes[0], bytes[1], bytes[2]};
  return true;
}

FaceGradient GradientFor(bool invert, int widthPixels, int heightPixels) {
  Rgb light{255, 255, 255};
  Rgb dark{0xC6, 0xC5, 0xD7};
  ColourFromLiteral(kGradientLightLiteral, &light);
  ColourFromLiteral(kGradientDarkLiteral, &dark);
  FaceGradient gradient{widthPixels - 1, heightPixels - 1, light, dark};
  if (invert) {
    gradient.top = dark;
    gradient.bottomColour = light;
  }
  return gradient;
}
