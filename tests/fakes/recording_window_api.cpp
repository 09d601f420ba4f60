#include "recording_window_api.h"

#include <cstdio>

namespace {

RecordedWindowCalls record;
HWND lastWindow = nullptr;

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
  char line[160];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  record.log.push_back(line);
}

bool Fails(FailingStep step) { return record.failing == step; }

ATOM WINAPI RegisterClassRecorded(const WNDCLASSA* windowClass) {
  Log("RegisterClassA(%s)", windowClass->lpszClassName);
  record.windowClass = *windowClass;
  if (Fails(FailingStep::kRegisterClass)) return 0;
  return ::RegisterClassA(windowClass);
}

BOOL WINAPI UnregisterClassRecorded(LPCSTR name, HINSTANCE instance) {
  Log("UnregisterClassA(%s)", name);
  return ::UnregisterClassA(name, instance);
}

LONG WINAPI ChangeDisplaySettingsRecorded(DEVMODEA* mode, DWORD flags) {
  if (!mode) {
    Log("ChangeDisplaySettingsA(null,%lu)", flags);
    return ::ChangeDisplaySettingsA(nullptr, flags);
  }
  Log("ChangeDisplaySettingsA(mode,%lu)", flags);
  record.displayMode = *mode;
  record.displayModeFlags = flags;
  return record.acceptDisplayMode ? DISP_CHANGE_SUCCESSFUL
                                  : ::ChangeDisplaySettingsA(mode, flags);
}

int WINAPI GetSystemMetricsRecorded(int index) {
  return ::GetSystemMetrics(index);
}

HWND WINAPI CreateWindowRecorded(DWORD exStyle, LPCSTR className,
                                 LPCSTR title, DWORD style, int x, int y,
                                 int width, int height, HWND parent, HMENU menu,
                                 HINSTANCE instance, LPVOID param) {
  Log("CreateWindowExA");
  record.exStyle = exStyle;
  record.style = style;
  record.className = className;
  record.title = title;
  record.x = x;
  record.y = y;
  record.width = width;
  record.height = height;
  if (Fails(FailingStep::kCreateWindow)) return nullptr;
  lastWindow = ::CreateWindowExA(exStyle, className, title, style, x, y, width,
                                 height, parent, menu, instance, param);
  return lastWindow;
}

BOOL WINAPI DestroyWindowRecorded(HWND window) {
  Log("DestroyWindow");
  return ::DestroyWindow(window);
}

HDC WINAPI GetDCRecorded(HWND window) {
  Log("GetDC");
  if (Fails(FailingStep::kGetDC)) return nullptr;
  return ::GetDC(window);
}

int WINAPI ReleaseDCRecorded(HWND window, HDC dc) {
  Log("ReleaseDC");
  return ::ReleaseDC(window, dc);
}

int WINAPI ChoosePixelFormatRecorded(HDC dc,
                                     const PIXELFORMATDESCRIPTOR* format) {
  Log("ChoosePixelFormat");
  record.pixelFormat = *format;
  if (Fails(FailingStep::kChoosePixelFormat)) return 0;
  return ::ChoosePixelFormat(dc, format);
}

BOOL WINAPI SetPixelFormatRecorded(HDC dc, int index,
                                   const PIXELFORMATDESCRIPTOR* format) {
  Log("SetPixelFormat");
  if (Fails(FailingStep::kSetPixelFormat)) return FALSE;
  return ::SetPixelFormat(dc, index, format);
}

HGLRC WINAPI CreateContextRecorded(HDC dc) {
  Log("wglCreateContext");
  if (Fails(FailingStep::kCreateContext)) return nullptr;
  return ::wglCreateContext(dc);
}

BOOL WINAPI MakeCurrentRecorded(HDC dc, HGLRC context) {
  Log("wglMakeCurrent(%s)", dc || context ? "context" : "null");
  if (context && Fails(FailingStep::kMakeCurrent)) return FALSE;
  return ::wglMakeCurrent(dc, context);
}

BOOL WINAPI DeleteContextRecorded(HGLRC context) {
  Log("wglDeleteContext");
  return ::wglDeleteContext(context);
}

BOOL WINAPI ShowWindowRecorded(HWND window, int command) {
  Log("ShowWindow(%d)", command);
  const BOOL result = ::ShowWindow(window, command);
  if (record.onShow) record.onShow(window);
  return result;
}

BOOL WINAPI SetForegroundWindowRecorded(HWND window) {
  Log("SetForegroundWindow");
  return ::SetForegroundWindow(window);
}

HWND WINAPI SetFocusRecorded(HWND window) {
  Log("SetFocus");
  return ::SetFocus(window);
}

int WINAPI ShowCursorRecorded(BOOL show) {
  Log("ShowCursor(%d)", show ? 1 : 0);
  return ::ShowCursor(show);
}

BOOL WINAPI SwapBuffersRecorded(HDC dc) {
  const BOOL result = ::SwapBuffers(dc);
  ++record.swaps;
  if (record.swaps == 1) Log("SwapBuffers(first)");
  if (record.onSwap) record.onSwap(lastWindow, record.swaps);
  return result;
}

int WINAPI MessageBoxRecorded(HWND owner, LPCSTR text, LPCSTR caption,
                              UINT type) {
  Log("MessageBoxA");
  WNDCLASSA existing;
  record.messageBoxes.push_back(
      {owner, text ? text : "", caption ? caption : "", type,
       ::FindWindowA(nullptr, "NoctevaVC") != nullptr,
       ::GetClassInfoA(GetModuleHandleA(nullptr), "GLWindow", &existing) !=
           FALSE});
  return IDOK;
}

}  // namespace

RecordedWindowCalls& ResetRecordedWindowCalls(FailingStep failing,
                                              bool acceptDisplayMode) {
  record = RecordedWindowCalls{};
  record.failing = failing;
  record.acceptDisplayMode = acceptDisplayMode;
  lastWindow = nullptr;
  return record;
}

const RecordedWindowCalls& RecordedCalls() { return record; }

const WindowApi& RecordingWindowApi() {
  static const WindowApi api = {
      RegisterClassRecorded,     UnregisterClassRecorded,
      ChangeDisplaySettingsRecorded, GetSystemMetricsRecorded,
      CreateWindowRecorded,      DestroyWindowRecorded,
      GetDCRecorded,             ReleaseDCRecorded,
      ChoosePixelFormatRecorded, SetPixelFormatRecorded,
      CreateContextRecorded,     MakeCurrentRecorded,
      DeleteContextRecorded,     ShowWindowRecorded,
      SetForegroundWindowRecorded, SetFocusRecorded,
      ShowCursorRecorded,        SwapBuffersRecorded,
      MessageBoxRecorded,
  };
  return api;
}
