// WindowApi: the Win32, GDI and WGL calls the GL window makes to set itself up,
// present frames and tear down, the look-ups of OpenGL extensions and their
// functions (the swap interval), the monitor list that the black covers
// follow, plus the message box that reports a failed set-up. The renderer
// calls them only through this table so that a test can make one step fail,
// accept a display mode the test display refuses, take an extension away or
// report monitors the test display does not have; PlatformWindowApi() holds
// the real functions.
#pragma once

#include <windows.h>

struct WindowApi {
  ATOM(WINAPI* RegisterClassA)(const WNDCLASSA*);
  BOOL(WINAPI* UnregisterClassA)(LPCSTR, HINSTANCE);
  LONG(WINAPI* ChangeDisplaySettingsA)(DEVMODEA*, DWORD);
  int(WINAPI* GetSystemMetrics)(int);
  HWND(WINAPI* CreateWindowExA)(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int,
                                int, HWND, HMENU, HINSTANCE, LPVOID);
  BOOL(WINAPI* DestroyWindow)(HWND);
  HDC(WINAPI* GetDC)(HWND);
  int(WINAPI* ReleaseDC)(HWND, HDC);
  int(WINAPI* ChoosePixelFormat)(HDC, const PIXELFORMATDESCRIPTOR*);
  BOOL(WINAPI* SetPixelFormat)(HDC, int, const PIXELFORMATDESCRIPTOR*);
  HGLRC(WINAPI* wglCreateContext)(HDC);
  BOOL(WINAPI* wglMakeCurrent)(HDC, HGLRC);
  BOOL(WINAPI* wglDeleteContext)(HGLRC);
  BOOL(WINAPI* ShowWindow)(HWND, int);
  BOOL(WINAPI* SetForegroundWindow)(HWND);
  HWND(WINAPI* SetFocus)(HWND);
  int(WINAPI* ShowCursor)(BOOL);
  BOOL(WINAPI* SwapBuffers)(HDC);
  int(WINAPI* MessageBoxA)(HWND, LPCSTR, LPCSTR, UINT);
  BOOL(WINAPI* EnumDisplayMonitors)(HDC, LPCRECT, MONITORENUMPROC, LPARAM);
  BOOL(WINAPI* GetMonitorInfoA)(HMONITOR, LPMONITORINFO);
  PROC(WINAPI* wglGetProcAddress)(LPCSTR);
  const unsigned char*(WINAPI* glGetString)(unsigned int);
};

// The table of the platform's own functions.
const WindowApi& PlatformWindowApi();
