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
  const int64_t doubled = 2 * numerator + denominator;
  const int64_t divisor = 2 * denominator;
  int64_t quotient = doubled / divisor;
  if (doubled % divisor != 0 && doubled < 0) --quotient;  // floor, not toward 0
  return static_cast<int>(quotient);
}

}  // namespace

int TwipsToPixels(int twips, int dotsPerInch) {
  return NearestHalfUp(static_cast<int64_t>(twips) * Dpi(dotsPerInch), kTwipsPerInch);
}

int PixelsToTwips(int pixels, int dotsPerInch) {
  return NearestHalfUp(static_cast<int64_t>(pixels) * kTwipsPerInch, Dpi(dotsPerInch));
}

PixelEdges TwipsBoxToPixels(int left, int top, int width, int height,
                            const ScreenDpi& dpi) {
  return PixelEdges{TwipsToPixels(left, dpi.x), TwipsToPixels(top, dpi.y),
                    TwipsToPixels(left + width, dpi.x),
                    TwipsToPixels(top + height, dpi.y)};
}
