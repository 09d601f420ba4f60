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
// pixel, so pieces that meet in twips meet in pixels too; and each edge is
// measured from the nearer side of the face (or picture), so the corners
// on the right and at the bottom come out as large as those on the left
// and at the top whatever the rounding.
//
// The state pictures are drawn for the screen's scaling: the 64 x 25 pixel
// set for 96 dpi (a frame of 4 pixels), and sets for 120, 144, 168 and 192
// dpi whose frames are the 60 twips at that dpi (5 to 8 pixels) in whole
// pixels, as high as 375 twips at their dpi and as wide as two frames and
// 8 pixels (their top and bottom bands do not change along their length).
// The set whose frame is the face's is used, so the corners are copied one
// to one and the edges stretched only along their length; between two
// sets, the one with the smaller frame, stretched.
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
// The caption label's fixed height.
constexpr int16_t kCaptionHeightTwips = 195;

// The eight pieces for a control of width x height twips, in drawing order:
// top-left, top, top-right, right, bottom-right, bottom, bottom-left, left.
// The sources are in the twips of the 960 x 375 picture.
std::array<FramePiece, 8> FramePieces(int16_t width, int16_t height);

// One set of the six state pictures: its place among the sets (0 for 96
// dpi, then 120, 144, 168, 192), the dpi it is drawn for, and its size in
// pixels. Its frame is kFrameTwips at that dpi.
struct FramePictureSet {
  int index;
  int dotsPerInch;
  int width, height;
};
constexpr int kFramePictureSetCount = 5;
// The set for a screen: the largest whose frame is no larger than the
// face's (kFrameTwips at the screen's dpi down), the 96-dpi set below all.
FramePictureSet FramePicturesFor(const ScreenDpi& screen);

// An area pieces are cut from or drawn into: its size in twips and, at the
// dpi it is drawn at, in pixels.
struct PieceArea {
  int widthTwips, heightTwips;
  int widthPixels, heightPixels;
};
// The pixels of `rect` (twips of `area`) at `dpi`: each edge in the first
// half of the area converted by the rule of twips.h, each edge in the
// second half as the area's pixel size less its distance from the far
// side converted.
PixelRect ToPixelsWithin(const TwipsRect& rect, const PieceArea& area, const ScreenDpi& dpi);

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
