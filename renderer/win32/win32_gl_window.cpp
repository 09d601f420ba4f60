/*
 * Brings up a window with a current OpenGL context, presents its frames and takes it all down
 * again. Each set-up step leaves its result in a member, and the teardown reads those members to
 * decide what to give back, so one routine serves a failure at any step as well as the destructor.
 * The order of steps matters: the display mode comes before the window, whose style depends on it,
 * the pixel format before the context, and the current context before the swap interval.
 */
#include "win32/win32_gl_window.h"

#include <cstring>

#include "core/projection.h"
#include "win32/win32_swap_interval.h"

namespace {

constexpr char kClassName[] = "GLWindow";

// Only the pointer is stored in the exception, so the message must outlive the throw, as the
// string literals passed here do.
[[noreturn]] void Fail(const char* message) { throw SetupError{message}; }

// dmFields names the members that count; the refresh rate is not among them, so its zero is no
// request and the choice stays with the system.
DEVMODEA DisplayMode(int width, int height, int colorBits) {
  DEVMODEA mode;
  std::memset(&mode, 0, sizeof mode);
  mode.dmSize = sizeof mode;
  mode.dmPelsWidth = width;
  mode.dmPelsHeight = height;
  mode.dmBitsPerPel = colorBits;
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  return mode;
}

// This is a request rather than a demand: ChoosePixelFormat answers with the closest format the
// device has, so the depth or colour bits obtained can differ.
PIXELFORMATDESCRIPTOR PixelFormat(int colorBits) {
  PIXELFORMATDESCRIPTOR format;
  std::memset(&format, 0, sizeof format);
  format.nSize = sizeof format;
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = static_cast<BYTE>(colorBits);
  format.cDepthBits = 16;
  format.iLayerType = PFD_MAIN_PLANE;
  return format;
}

}  // namespace

RenderWindow::RenderWindow(const WindowApi& api, WNDPROC windowProc,
                           const char* title, int width, int height,
                           int colorBits, bool fullScreen)
    : api_(api), instance_(GetModuleHandleA(nullptr)) {
  try {
    WNDCLASSA windowClass;
    std::memset(&windowClass, 0, sizeof windowClass);
    // CS_OWNDC gives the window one device context for its whole life, which lets deviceContext_
    // be kept and used for each swap.
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance_;
    windowClass.hIcon = LoadIconA(nullptr, IDI_WINLOGO);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    if (!api_.RegisterClassA(&windowClass)) Fail("Register window class failed");
    classRegistered_ = true;

    if (fullScreen) {
      DEVMODEA mode = DisplayMode(width, height, colorBits);
      displayModeChanged_ =
          api_.ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) ==
          DISP_CHANGE_SUCCESSFUL;
    }

    DWORD style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    DWORD exStyle = WS_EX_APPWINDOW;
    int x = 0;
    int y = 0;
    // The test is on the mode actually set, not on fullScreen, so a refused mode gets the framed,
    // centred window.
    if (displayModeChanged_) {
      style |= WS_POPUP;
    } else {
      style |= WS_OVERLAPPEDWINDOW;
      exStyle |= WS_EX_CLIENTEDGE;
      // On a 1920 x 1080 screen a 1024 x 768 window goes to x = 960 - 512 = 448 and y = 540 - 384
      // = 156.
      x = api_.GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2;
      y = api_.GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2;
    }

    window_ = api_.CreateWindowExA(exStyle, kClassName, title, style, x, y,
                                   width, height, nullptr, nullptr, instance_,
                                   nullptr);
    if (!window_) Fail("Create window failed");

    deviceContext_ = api_.GetDC(window_);
    if (!deviceContext_) Fail("Create DC failed");

    const PIXELFORMATDESCRIPTOR format = PixelFormat(colorBits);
    const int formatIndex = api_.ChoosePixelFormat(deviceContext_, &format);
    if (formatIndex == 0) Fail("No suitable pixel format found");
    if (!api_.SetPixelFormat(deviceContext_, formatIndex, &format))
      Fail("Set pixelformat failed");

    renderingContext_ = api_.wglCreateContext(deviceContext_);
    if (!renderingContext_) Fail("Create GL Context failed");
    if (!api_.wglMakeCurrent(deviceContext_, renderingContext_))
      Fail("Select Contexts failed");
  } catch (const SetupError&) {
    // A constructor that throws never has its destructor run, so the teardown must be called here.
    Release();
    throw;
  }
  setUpComplete_ = true;

  // The context is current: from the first frame on, one frame per refresh
  // where the driver can do it.
  AskForOneFramePerRefresh(api_, deviceContext_);

  api_.ShowWindow(window_, SW_SHOW);
  api_.SetForegroundWindow(window_);
  api_.SetFocus(window_);
  SetProjection(width, height);
  if (displayModeChanged_) api_.ShowCursor(FALSE);
}

// The handles are not cleared, so this may run only once per object: from the constructor's catch
// or from the destructor, never both.
void RenderWindow::Release() {
  if (setUpComplete_) {
    // The desktop comes back before the window goes. Both calls are made in
    // windowed mode too, where they leave the desktop as it was.
    api_.ShowCursor(TRUE);
    api_.ChangeDisplaySettingsA(nullptr, 0);
    api_.wglMakeCurrent(nullptr, nullptr);
  }
  if (renderingContext_) api_.wglDeleteContext(renderingContext_);
  if (deviceContext_) api_.ReleaseDC(window_, deviceContext_);
  if (window_) api_.DestroyWindow(window_);
  // A failed set-up gives the display mode back in its place among the
  // others, newest first.
  if (!setUpComplete_ && displayModeChanged_)
    api_.ChangeDisplaySettingsA(nullptr, 0);
  // Windows refuses to unregister a class that still has a window, so this follows DestroyWindow.
  if (classRegistered_) api_.UnregisterClassA(kClassName, instance_);
}

RenderWindow::~RenderWindow() { Release(); }

void RenderWindow::SwapBuffers() { api_.SwapBuffers(deviceContext_); }
