// The preview form's size inside the display settings' pane: the form covers
// the pane's whole window rectangle from its top-left corner, and the still's
// image control has the same size.
//
// The size is kept in pixels, the pane's own unit. In twips it would be
// twips per pixel times these pixels, which converts back to the same pixels
// exactly; held in 16 bits, as the form runtime holds twips, it would not fit
// a pane wider or taller than 2184 pixels at 15 twips per pixel, which the
// pixels still fill.
#pragma once

#include <cstdint>

struct PaneRect {
  int32_t left, top, right, bottom;
};

struct PreviewSize {
  int32_t widthPixels, heightPixels;
};

// The pane's width and height; 0 for an empty or inverted rectangle.
PreviewSize PreviewSizeFor(const PaneRect& pane);
