// late_renderer.exe: a stand-in for the renderer that is slow to start. The
// end-to-end tests copy it beside Nocteva.scr under the name Nocteva.dll.
// Started with no arguments (as the host starts the renderer), it waits
// 2 s, then opens a plain window titled "NoctevaVC" and runs until that
// window is closed (WM_CLOSE, Escape) or 60 s have passed, so a forgotten
// one never outlives its test.
#include <windows.h>

namespace {

constexpr UINT_PTR kLifetimeTimer = 1;

LRESULT CALLBACK LateWindowProc(HWND window, UINT message, WPARAM wParam,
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

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  Sleep(2000);
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = LateWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  windowClass.lpszClassName = "LateRenderer";
  if (!RegisterClassA(&windowClass)) return 1;
  HWND window = CreateWindowExA(0, "LateRenderer", "NoctevaVC",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 200, 320,
                                240, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  SetTimer(window, kLifetimeTimer, 60000, nullptr);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
