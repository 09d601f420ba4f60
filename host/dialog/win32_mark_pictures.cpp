#include "win32_mark_pictures.h"

#include "command_resources.h"

namespace {

HBITMAP LoadPicture(int id) {
  return static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr),
                                         MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0,
                                         0, LR_CREATEDIBSECTION));
}

}  // namespace

MarkPictures::MarkPictures()
    : empty_(LoadPicture(IDB_MARK_EMPTY)), filled_(LoadPicture(IDB_MARK_FILLED)) {}

MarkPictures::~MarkPictures() {
  if (filled_) DeleteObject(filled_);
  if (empty_) DeleteObject(empty_);
}
