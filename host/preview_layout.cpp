// The preview form's size from the pane's rectangle.
#include "preview_layout.h"

#include <cstdint>

namespace {

// A rectangle's extent, never negative.
int32_t Extent(int32_t low, int32_t high) {
  const int64_t extent = static_cast<int64_t>(high) - low;
  if (extent <= 0) {
    return 0;
  }
  return extent > INT32_MAX ? INT32_MAX : static_cast<int32_t>(extent);
}

}  // namespace

PreviewSize PreviewSizeFor(const PaneRect& pane) {
  return PreviewSize{Extent(pane.left, pane.right), Extent(pane.top, pane.bottom)};
}
