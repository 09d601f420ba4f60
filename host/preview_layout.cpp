// The preview form's size from the pane's rectangle.
#include "preview_layout.h"

#include <cstdint>

namespace {

// One dimension's size in twips as a 16-bit value; false when it does not
// fit, in which case the value stays 0.
bool TwipsOf(int32_t pixels, int twipsPerPixel, int16_t* twips) {
  const int64_t value = static_cast<int64_t>(pixels) * twipsPerPixel;
  if (value < INT16_MIN || value > INT16_MAX) {
    *twips = 0;
    return false;
  }
  *twips = static_cast<int16_t>(value);
  return true;
}

// A rectangle's extent, never negative.
int32_t Extent(int32_t low, int32_t high) {
  const int64_t extent = static_cast<int64_t>(high) - low;
  if (extent <= 0) {
    return 0;
  }
  return extent > INT32_MAX ? INT32_MAX : static_cast<int32_t>(extent);
}

}  // namespace

PreviewSize PreviewSizeFor(const PaneRect& pane, int twipsPerPixelX,
                           int twipsPerPixelY) {
  PreviewSize size{};
  size.widthPixels = Extent(pane.left, pane.right);
  size.heightPixels = Extent(pane.top, pane.bottom);
  const bool widthFits =
      TwipsOf(size.widthPixels, twipsPerPixelX, &size.formWidthTwips);
  const bool heightFits =
      TwipsOf(size.heightPixels, twipsPerPixelY, &size.formHeightTwips);
  size.fitsInTwips = widthFits && heightFits;
  return size;
}
