/*
 * Draws the caption zoom between a point, taken as an empty rectangle, and the window's current
 * screen rectangle. It only draws: showing or destroying the window is left to the caller.
 */
#include "dialog/win32_window_animation.h"

namespace {

RECT PointRect(POINT point) {
  return RECT{point.x, point.y, point.x, point.y};
}

}  // namespace

void AnimateOpen(HWND window, POINT point) {
  RECT windowRect;
  if (!window || !GetWindowRect(window, &windowRect)) return;
  const RECT from = PointRect(point);
  DrawAnimatedRects(window, IDANI_CAPTION, &from, &windowRect);
}

void AnimateClose(HWND window, POINT point) {
  RECT windowRect;
  if (!window || !GetWindowRect(window, &windowRect)) return;
  const RECT to = PointRect(point);
  DrawAnimatedRects(window, IDANI_CAPTION, &windowRect, &to);
}
