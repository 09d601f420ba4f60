/*
 * Turns encoded image bytes into an IPicture and paints it at its natural size. Resource bytes
 * take the same path as memory bytes: copied into a stream, decoded, measured, and only then
 * wrapped in a Picture, so a constructed Picture holds a decoded image with positive HIMETRIC
 * sizes. Its pixel size is fixed at construction from the screen's dots per inch. An ImageControl
 * only borrows its picture, which must stay alive while the control may paint it.
 */
#include "runtime/win32_picture.h"

#include <cstring>

#include "runtime/win32_screen_dpi.h"

namespace {

constexpr long kHimetricPerInch = 2540;

// An IStream over a moveable global copy of the bytes; the stream owns the
// memory and frees it with its last release.
IStream* StreamOver(const void* data, std::size_t size) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return nullptr;
  void* bytes = GlobalLock(memory);
  if (!bytes) {
    GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(bytes, data, size);
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    // No stream took ownership, so the block must be freed here.
    GlobalFree(memory);
    return nullptr;
  }
  return stream;
}

int HimetricToPixels(long himetric, int dotsPerInch) {
  // MulDiv rounds to the nearest pixel: at 96 dots per inch, 1000 HIMETRIC is 37.8 and becomes 38.
  return static_cast<int>(MulDiv(himetric, dotsPerInch, kHimetricPerInch));
}

}  // namespace

std::unique_ptr<Picture> Picture::FromMemory(const void* data, std::size_t size) {
  if (!data || size == 0) return nullptr;
  IStream* stream = StreamOver(data, size);
  if (!stream) return nullptr;
  IPicture* picture = nullptr;
  const HRESULT loaded =
      OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                     reinterpret_cast<void**>(&picture));
  // Our reference goes whether or not decoding succeeded; this also frees the copied bytes once
  // nothing else holds the stream.
  stream->Release();
  if (FAILED(loaded) || !picture) return nullptr;
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  if (FAILED(picture->get_Width(&width)) || FAILED(picture->get_Height(&height)) ||
      width <= 0 || height <= 0) {
    picture->Release();
    return nullptr;
  }
  return std::unique_ptr<Picture>(new Picture(picture, width, height));
}

std::unique_ptr<Picture> Picture::FromResource(HMODULE module, int id) {
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id),
                                 MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  if (!resource) return nullptr;
  HGLOBAL loaded = LoadResource(module, resource);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  // A failed load leaves data null, which FromMemory turns into a null result. The resource memory
  // belongs to the module and needs no freeing.
  return FromMemory(data, SizeofResource(module, resource));
}

Picture::Picture(IPicture* picture, long himetricWidth, long himetricHeight)
    : picture_(picture),
      himetricWidth_(himetricWidth),
      himetricHeight_(himetricHeight),
      width_(HimetricToPixels(himetricWidth, ScreenDotsPerInch().x)),
      height_(HimetricToPixels(himetricHeight, ScreenDotsPerInch().y)) {}

Picture::~Picture() { picture_->Release(); }

void Picture::Draw(HDC dc, int x, int y) const {
  // The source rectangle runs bottom-up in HIMETRIC: start at the height and
  // go up by it.
  picture_->Render(dc, x, y, width_, height_, 0, himetricHeight_,
                   himetricWidth_, -himetricHeight_, nullptr);
}

void ImageControl::Place(int left, int top, int width, int height) {
  rect_ = RECT{left, top, left + width, top + height};
}

void ImageControl::Paint(HDC dc) const {
  if (!picture_ || rect_.right <= rect_.left || rect_.bottom <= rect_.top) return;
  // The saved state confines the clip to this control, so whatever paints into the same DC next is
  // not cut off.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, rect_.left, rect_.top, rect_.right, rect_.bottom);
  picture_->Draw(dc, rect_.left, rect_.top);
  RestoreDC(dc, saved);
}
