// The geometry and colours of a Command button's face, in twips and pixels.
//
// The frame is a nine-slice of a 960 x 375 twip (64 x 25 pixel) state
// picture with 60 twip corners: eight pieces (four corners copied unscaled,
// the top and bottom edges stretched across, the side edges stretched down);
// the centre is left to the gradient. Piece coordinates are signed 16-bit
// twips, as the control computes them; sizes below 120 twips give negative
// edge sizes and are not supported.
//
// Pixels: each rectangle goes through the host's one rule from twips to
// pixels (twips.h): its edges are converted on their own, to the nearest
// pixel, so pieces that meet in twips meet in pixels too.
//
// Gradient colours are kept as the literals "&HFFFFFF" (light end, white) and
// "&HC6C5D7" (dark end, lavender grey) and read red, green, blue in that
// order. The platform's gradient call takes 16-bit channels with the 8-bit
// value in the high byte (0xC6 -> 0xC600).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "runtime/twips.h"

struct PixelRect {
  int x, y, width, height;
};
bool operator==(const PixelRect& a, const PixelRect& b);

struct FramePiece {
  TwipsRect destination;
  TwipsRect source;
};

constexpr int16_t kPictureWidthTwips = 960;
constexpr int16_t kPictureHeightTwips = 375;
constexpr int16_t kFrameTwips = 60;
constexpr int16_t kPictureMiddleWidthTwips = kPictureWidthTwips - 2 * kFrameTwips;    // 840
constexpr int16_t kPictureMiddleHeightTwips = kPictureHeightTwips - 2 * kFrameTwips;  // 255
constexpr int16_t kCaptionOffsetTwips = 20;
// The pictures are 64 x 25 pixels whatever the screen, 15 twips to one of
// their pixels (kPictureDotsPerInch): the pieces' source rectangles.
// The caption label's fixed height.
constexpr int16_t kCaptionHeightTwips = 195;

// The eight pieces for a control of width x height twips, in drawing order:
// top-left, top, top-right, right, bottom-right, bottom, bottom-left, left.
std::array<FramePiece, 8> FramePieces(int16_t width, int16_t height);

PixelRect ToPixels(const TwipsRect& rect, const ScreenDpi& dpi);

// Top of the caption label: (height - captionHeight - 20) / 2, in floating point.
double CaptionTop(int16_t height, int16_t captionHeight);

struct Rgb {
  uint8_t red, green, blue;
};
bool operator==(const Rgb& a, const Rgb& b);

extern const char kGradientLightLiteral[];  // "&HFFFFFF"
extern const char kGradientDarkLiteral[];   // "&HC6C5D7"

// Reads "&HRRGGBB": six hexadecimal digits, red first. False for anything else.
bool ColourFromLiteral(const std::string& literal, Rgb* colour);

// The 16-bit channel value of the gradient call: the byte in the high byte.
constexpr uint16_t GradientChannel(uint8_t value) {
  return static_cast<uint16_t>(value << 8);
}

// The vertical gradient PaintFace asks for: from pixel (0, 0), top colour, to
// pixel (right, bottom), bottom colour; the right and bottom edges exclusive.
struct FaceGradient {
  int right, bottom;
  Rgb top, bottomColour;
};
// White on top unless invert, then lavender on top; the surface is
// widthPixels x heightPixels.
FaceGradient GradientFor(bool invert, int widthPixels, int heightPixels);
