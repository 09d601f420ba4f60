// Pictures as the platform decodes them (OleLoadPicture / IPicture: JPEG,
// BMP, GIF), and the windowless image control that shows one.
//
// Picture::FromMemory decodes bytes held in memory; FromResource decodes an
// RCDATA resource of a module. Both give null when the data is missing or
// not a picture. Width and Height are the picture's size in pixels of the
// screen (its HIMETRIC size at the screen's DPI). Draw renders it at its own
// size with its top-left corner at (x, y); it is never scaled.
//
// ImageControl is a rectangle on a form that shows a picture drawn at its
// own size from the rectangle's top-left corner, clipped to the rectangle;
// where the rectangle is larger than the picture nothing is drawn, so the
// form's colour shows. Paint it from the form's Paint event.
//
// The platform decoders may need COM: make a ComApartment, or call
// JoinComApartment, before the first picture is loaded.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include "runtime/win32_com_apartment.h"

#include <cstddef>
#include <memory>

class Picture {
 public:
  static std::unique_ptr<Picture> FromMemory(const void* data, std::size_t size);
  static std::unique_ptr<Picture> FromResource(HMODULE module, int id);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  void Draw(HDC dc, int x, int y) const;

 private:
  Picture(IPicture* picture, long himetricWidth, long himetricHeight);

  IPicture* picture_;
  long himetricWidth_;
  long himetricHeight_;
  int width_;
  int height_;
};

class ImageControl {
 public:
  void Place(int left, int top, int width, int height);
  void SetPicture(const Picture* picture) { picture_ = picture; }
  const RECT& Rect() const { return rect_; }
  void Paint(HDC dc) const;

 private:
  RECT rect_ = {0, 0, 0, 0};
  const Picture* picture_ = nullptr;  // not owned
};
