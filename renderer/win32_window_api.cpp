/*
 * Supplies the system's own functions as one constant table, built on the first call and shared by
 * all callers.
 */
#include "win32_window_api.h"

const WindowApi& PlatformWindowApi() {
  // Initializers go by position, so their order must follow the struct's members.
  static const WindowApi api = {
      ::RegisterClassA,  ::UnregisterClassA,   ::ChangeDisplaySettingsA,
      ::GetSystemMetrics, ::CreateWindowExA,   ::DestroyWindow,
      ::GetDC,           ::ReleaseDC,          ::ChoosePixelFormat,
      ::SetPixelFormat,  ::wglCreateContext,   ::wglMakeCurrent,
      ::wglDeleteContext, ::ShowWindow,        ::SetForegroundWindow,
      ::SetFocus,        ::ShowCursor,         ::SwapBuffers,
      ::MessageBoxA,     ::EnumDisplayMonitors, ::GetMonitorInfoA,
  };
  return api;
}
