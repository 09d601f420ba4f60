// Twips and pixels: the one rounding rule.
#include "runtime/twips.h"

#include <cstdint>

namespace {

constexpr int64_t kTwipsPerInch = 1440;
constexpr int kDefaultDotsPerInch = 96;

int Dpi(int dotsPerInch) { return dotsPerInch > 0 ? dotsPerInch : kDefaultDotsPerInch; }

// numerator / denominator to the nearest whole number, a half going up
// (towards +infinity, below 0 too); denominator > 0.
int NearestHalfUp(int64_t numerator, int64_t denominator) {
  // Adding half the denominator and then flooring gives the nearest whole number. 100 twips at 96
  // dpi: 2 * 9600 + 1440 = 20640, over 2880 is 7, for 6.67 pixels.
  const int64_t doubled = 2 * numerator + denominator;
  const int64_t divisor = 2 * denominator;
  int64_t quotient = doubled / divisor;
  // Integer division drops the fraction toward 0, so a negative inexact quotient is one too high.
  // -20 twips at 96 dpi: -2400 / 2880 gives 0, corrected to -1.
  if (doubled % divisor != 0 && doubled < 0) --quotient;  // floor, not toward 0
  return static_cast<int>(quotient);
}

}  // namespace

int TwipsToPixels(int twips, int dotsPerInch) {
  // Widened before the multiplication, so a large twips value times the dpi does not overflow an
  // int.
  return NearestHalfUp(static_cast<int64_t>(twips) * Dpi(dotsPerInch), kTwipsPerInch);
}

int PixelsToTwips(int pixels, int dotsPerInch) {
  return NearestHalfUp(static_cast<int64_t>(pixels) * kTwipsPerInch, Dpi(dotsPerInch));
}

int TwipsToScreenPosition(int twips, int dotsPerInch) {
  return static_cast<int>(static_cast<int64_t>(twips) * Dpi(dotsPerInch) / kTwipsPerInch);
}

bool operator==(const TwipsRect& a, const TwipsRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

PixelEdges TwipsRectToPixels(const TwipsRect& rect, const ScreenDpi& dpi) {
  return PixelEdges{TwipsToPixels(rect.x, dpi.x), TwipsToPixels(rect.y, dpi.y),
                    TwipsToPixels(rect.x + rect.width, dpi.x),
                    TwipsToPixels(rect.y + rect.height, dpi.y)};
}
