/*
 * Picks the pair of mark bitmaps that suits a pixel size and loads both from the module's
 * resources.
 */
#include "dialog/win32_mark_pictures.h"

#include "controls/command_resources.h"

namespace {

struct MarkPair {
  int pixels;
  int empty, filled;
};

// Smallest first.
const MarkPair kPairs[] = {
    {12, IDB_MARK_EMPTY, IDB_MARK_FILLED},       {15, IDB_MARK_EMPTY_15, IDB_MARK_FILLED_15},
    {18, IDB_MARK_EMPTY_18, IDB_MARK_FILLED_18}, {21, IDB_MARK_EMPTY_21, IDB_MARK_FILLED_21},
    {24, IDB_MARK_EMPTY_24, IDB_MARK_FILLED_24},
};

const MarkPair& PairFor(int pixels) {
  const MarkPair* chosen = &kPairs[0];
  for (const MarkPair& pair : kPairs) {
    // The table ascends, so the last match is the largest that fits: 20 gives the 18 pair, while
    // 10 matches none and keeps the 12 pair.
    if (pair.pixels <= pixels) chosen = &pair;
  }
  return *chosen;
}

HBITMAP LoadPicture(int id) {
  // Zero width and height without LR_DEFAULTSIZE load the bitmap at its own size.
  return static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr),
                                         MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0,
                                         0, LR_CREATEDIBSECTION));
}

}  // namespace

MarkPictures::MarkPictures(int pixels)
    : empty_(LoadPicture(PairFor(pixels).empty)),
      filled_(LoadPicture(PairFor(pixels).filled)) {}
