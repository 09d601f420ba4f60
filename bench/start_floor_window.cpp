// The floor of the start-time benchmark, second half: the least program that
// shows a 1024 x 768 OpenGL window as the renderer does where the display
// keeps its mode (a centred overlapped window, a double-buffered RGBA pixel
// format with 16 colour and 16 depth bits). It clears and swaps until Escape
// or a close ends it. Title "NoctevaFloor". Run by tools/bench.sh only.
#include <windows.h>

#include <GL/gl.h>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

LRESULT CALLBACK FloorWindowProc(HWND window, UINT message, WPARAM wParam,
                                 LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) PostQuitMessage(0);
      return 0;
    case WM_CLOSE:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
  windowClass.lpfnWndProc = FloorWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = "NoctevaFloorClass";
  if (!RegisterClassA(&windowClass)) return 1;

  const int x = GetSystemMetrics(SM_CXSCREEN) / 2 - kWidth / 2;
  const int y = GetSystemMetrics(SM_CYSCREEN) / 2 - kHeight / 2;
  HWND window = CreateWindowExA(
      WS_EX_APPWINDOW | WS_EX_CLIENTEDGE, windowClass.lpszClassName,
      "NoctevaFloor", WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, x,
      y, kWidth, kHeight, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  HDC dc = GetDC(window);
  PIXELFORMATDESCRIPTOR format = {};
  format.nSize = sizeof format;
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = 16;
  format.cDepthBits = 16;
  format.iLayerType = PFD_MAIN_PLANE;
  const int index = dc ? ChoosePixelFormat(dc, &format) : 0;
  HGLRC context = nullptr;
  if (index != 0 && SetPixelFormat(dc, index, &format)) context = wglCreateContext(dc);
  if (!context || !wglMakeCurrent(dc, context)) return 1;
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);

  for (;;) {
    MSG message;
    bool quit = false;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) quit = true;
      DispatchMessageA(&message);
    }
    if (quit) break;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers(dc);
  }

  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context);
  ReleaseDC(window, dc);
  DestroyWindow(window);
  return 0;
}
