// MarkPictures: the two pictures of Img_Ra, loaded from the program's
// BITMAP resources: Empty() the empty box Img_Ra(0), Filled() the box with
// the filled square Img_Ra(1). They are 12 x 12 pixels at 96 dpi and grow
// with the screen's scaling: given the size the marks take on this screen,
// the pair drawn at that size is loaded (12, 15, 18, 21 or 24 pixels);
// between those sizes, the largest pair below it, for the caller to stretch
// (the smallest when the size is below all of them). A picture missing from
// the module is null (the mark then shows nothing). Both are deleted when
// the object goes, the second first.
#pragma once

#include <windows.h>

#include "runtime/win32_gdi_object.h"

class MarkPictures {
 public:
  explicit MarkPictures(int pixels);
  MarkPictures(const MarkPictures&) = delete;
  MarkPictures& operator=(const MarkPictures&) = delete;

  HBITMAP Empty() const { return empty_.Handle(); }
  HBITMAP Filled() const { return filled_.Handle(); }

 private:
  // Released in reverse order: the filled box first.
  GdiObject<HBITMAP> empty_;
  GdiObject<HBITMAP> filled_;
};
