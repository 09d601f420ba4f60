// The settings dialog's rectangle animations: AnimateOpen zooms from an
// empty rectangle at `point` (screen pixels) to the window's screen
// rectangle, AnimateClose from the window's rectangle back to the point,
// both in the caption style (DrawAnimatedRects, IDANI_CAPTION 3). A window
// rectangle that cannot be read plays nothing.
#pragma once

#include <windows.h>

void AnimateOpen(HWND window, POINT point);
void AnimateClose(HWND window, POINT point);
