// The stand-in renderers' window: see stand_in_renderer_window.h.
#include "stand_in_renderer_window.h"

namespace {

// Runs one window until it is destroyed. Escape, the timer and, through DefWindowProcA, WM_CLOSE
// all lead to WM_DESTROY, whose quit message ends the loop in RunStandInRendererWindow.
constexpr UINT_PTR kLifetimeTimer = 1;

LRESULT CALLBACK StandInWindowProc(HWND window, UINT message, WPARAM wParam,
                                   LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) DestroyWindow(window);
      return 0;
    case WM_TIMER:
      if (wParam == kLifetimeTimer) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int RunStandInRendererWindow(HINSTANCE instance, const char* className) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = StandInWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  windowClass.lpszClassName = className;
  // Fails when className is already registered, so a second call with the same name in one process
  // returns 1.
  if (!RegisterClassA(&windowClass)) return 1;
  HWND window = CreateWindowExA(0, className, "NoctevaVC",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 200, 320,
                                240, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  // No callback is given, so the expiry reaches StandInWindowProc as WM_TIMER.
  SetTimer(window, kLifetimeTimer, 60000, nullptr);
  MSG message;
  // GetMessageA returns 0 for WM_QUIT and -1 on an error; both end the loop.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
