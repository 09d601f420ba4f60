/*
 * Reads the screen DC on the first call and serves the stored result afterwards; an axis reporting
 * nothing positive keeps its ScreenDpi default.
 */
#include "runtime/win32_screen_dpi.h"

#include <windows.h>

namespace {

ScreenDpi ReadScreen() {
  ScreenDpi dpi;
  HDC screen = GetDC(nullptr);
  if (!screen) return dpi;
  const int x = GetDeviceCaps(screen, LOGPIXELSX);
  const int y = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  if (x > 0) dpi.x = x;
  if (y > 0) dpi.y = y;
  return dpi;
}

}  // namespace

ScreenDpi ScreenDotsPerInch() {
  static const ScreenDpi dpi = ReadScreen();
  return dpi;
}
