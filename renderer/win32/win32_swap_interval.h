// One frame per refresh: asks the driver, through the WindowApi, to show a
// swapped frame at the display's next refresh (a swap interval of 1), so
// that the unthrottled main loop is paced by the display instead of drawing
// thousands of frames a second on a driver whose default interval is 0.
//
// AskForOneFramePerRefresh needs the rendering context current on `dc`. It
// asks only where the driver offers WGL_EXT_swap_control: named in the WGL
// extension string (wglGetExtensionsStringARB, else wglGetExtensionsStringEXT,
// both found through wglGetProcAddress), else in the context's GL_EXTENSIONS,
// and its wglSwapIntervalEXT found through wglGetProcAddress. Where it is not
// offered nothing is called and nothing changes; nothing is reported either
// way.
#pragma once

#include <windows.h>

#include "win32/win32_window_api.h"

void AskForOneFramePerRefresh(const WindowApi& api, HDC dc);
