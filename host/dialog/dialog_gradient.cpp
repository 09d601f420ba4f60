/*
 * Turns a line's position into its gradient colour; both colour functions take their shade from
 * GradientShade.
 */
#include "dialog/dialog_gradient.h"

#include <cmath>

int GradientShade(int y, int height) {
  if (height <= 0) return 0;
  const double d =
      std::fabs(std::sin(static_cast<double>(y) / (height / 3.142))) * 220.0;
  // nearbyint rounds halves to the even neighbour in the default mode.
  return static_cast<int>(std::nearbyint(d));
}

LineColour FormLineColour(int y, int height) {
  const int d = GradientShade(y, height);
  // The shade is at most 220, so the sum is at most 250 and fits the byte.
  return LineColour{static_cast<uint8_t>(d), static_cast<uint8_t>(d),
                    static_cast<uint8_t>(d + 30)};
}

LineColour PanelLineColour(int y, int height) {
  const auto d = static_cast<uint8_t>(GradientShade(y, height) + 30);
  return LineColour{d, d, d};
}
