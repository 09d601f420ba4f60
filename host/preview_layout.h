// The preview form's size inside the display settings' pane: the form covers
// the pane's whole window rectangle from its top-left corner, and the still's
// image control has the pane's size in pixels.
#pragma once

#include <cstdint>

struct PaneRect {
  int32_t left, top, right, bottom;
};

struct PreviewSize {
  // The form's size in twips as 16-bit values, as the form runtime holds
  // them; fitsInTwips is false when a dimension exceeds 32767 twips.
  int16_t formWidthTwips, formHeightTwips;
  bool fitsInTwips;
  // What the form and the image get on screen, in pixels: the pane's own
  // size, also for a pane too large for 16-bit twips.
  int32_t widthPixels, heightPixels;
};

PreviewSize PreviewSizeFor(const PaneRect& pane, int twipsPerPixelX,
                           int twipsPerPixelY);
