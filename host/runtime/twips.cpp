// Twips and pixels.
#include "twips.h"

namespace {
constexpr int kTwipsPerInch = 1440;
// The factor of the usual 96-dpi screen, used when a screen reports none.
constexpr int kDefaultTwipsPerPixel = 15;
}  // namespace

int TwipsPerPixel(int dotsPerInch) {
  if (dotsPerInch <= 0) {
    return kDefaultTwipsPerPixel;
  }
  const int factor = kTwipsPerInch / dotsPerInch;
  return factor > 0 ? factor : 1;
}

int TwipsToPixels(int twips, int twipsPerPixel) {
  if (twipsPerPixel <= 0) {
    return 0;
  }
  return twips / twipsPerPixel;
}

int PixelsToTwips(int pixels, int twipsPerPixel) {
  return pixels * twipsPerPixel;
}
