// MarkPictures: the two pictures of Img_Ra, loaded from the program's
// BITMAP resources: Empty() the empty box Img_Ra(0), Filled() the box with
// the filled square Img_Ra(1), 12 x 12 pixels each. A picture missing from
// the module is null (the mark then shows nothing). Both are deleted when
// the object goes, the second first.
#pragma once

#include <windows.h>

class MarkPictures {
 public:
  MarkPictures();
  ~MarkPictures();
  MarkPictures(const MarkPictures&) = delete;
  MarkPictures& operator=(const MarkPictures&) = delete;

  HBITMAP Empty() const { return empty_; }
  HBITMAP Filled() const { return filled_; }

 private:
  HBITMAP empty_ = nullptr;
  HBITMAP filled_ = nullptr;
};
