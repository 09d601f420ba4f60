/*
 * Fills the call table with the system's own functions. The table is built on the first call and
 * lasts until the program ends, so references to it may be kept.
 */
#include "win32/win32_window_api.h"

#include <GL/gl.h>

const WindowApi& PlatformWindowApi() {
  // Entries are matched to members by position, and some neighbours share a signature, so a swap
  // could still compile.
  static const WindowApi api = {
      ::RegisterClassA,  ::UnregisterClassA,   ::ChangeDisplaySettingsA,
      ::GetSystemMetrics, ::CreateWindowExA,   ::DestroyWindow,
      ::GetDC,           ::ReleaseDC,          ::ChoosePixelFormat,
      ::SetPixelFormat,  ::wglCreateContext,   ::wglMakeCurrent,
      ::wglDeleteContext, ::ShowWindow,        ::SetForegroundWindow,
      ::SetFocus,        ::ShowCursor,         ::SwapBuffers,
      ::MessageBoxA,     ::EnumDisplayMonitors, ::GetMonitorInfoA,
      ::wglGetProcAddress, ::glGetString,
  };
  return api;
}
