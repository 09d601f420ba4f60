// A WindowApi for tests of the GL window and the renderer program under Wine.
// Every call is passed to the real function and written to a call log, except
// that a chosen set-up step can be made to fail, and the full-screen display
// mode can be reported as accepted without touching the real display (which
// Xvfb refuses), and a list of monitors can stand in for the real ones. Hooks
// run when the window is shown and after each buffer swap so that a test can
// post messages (or change the monitors) at a chosen pass of the main loop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "win32/win32_window_api.h"

enum class FailingStep {
  kNone,
  kRegisterClass,
  kCreateWindow,
  kGetDC,
  kChoosePixelFormat,
  kSetPixelFormat,
  kCreateContext,
  kMakeCurrent,
  kRegisterCoverClass,  // RegisterClassA of "NoctevaCover"
  kCreateCover,         // every CreateWindowExA of class "NoctevaCover"
};

// What the driver offers of the swap-interval extension WGL_EXT_swap_control,
// and where it lists it: a driver may list its WGL extensions through
// wglGetExtensionsStringARB, through wglGetExtensionsStringEXT only, or (an
// older one, with neither function) among the context's GL_EXTENSIONS.
enum class SwapControl {
  kAsTheDriver,         // its own answers, passed through
  kNotListed,           // left out of every extension string (WGL and GL)
  kNoFunction,          // listed, but wglGetProcAddress finds no wglSwapIntervalEXT
  kOnlyExtString,       // no wglGetExtensionsStringARB; listed by the EXT one only
  kOnlyGlExtensions,    // no wglGetExtensionsString* at all; listed in GL_EXTENSIONS only
};

struct MessageBoxCall {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
  bool windowExisted;    // a "NoctevaVC" window could still be found
  bool classRegistered;  // "GLWindow" was still registered
  bool coverExisted;     // a window of class "NoctevaCover" could be found
};

struct CreatedWindow {
  std::string className;
  std::string title;
  DWORD exStyle;
  DWORD style;
  int x, y, width, height;
  HWND parent;
  HWND handle;  // nullptr when the creation failed
};

struct RecordedWindowCalls {
  FailingStep failing = FailingStep::kNone;
  bool acceptDisplayMode = false;
  SwapControl swapControl = SwapControl::kAsTheDriver;
  // When not empty, the monitors EnumDisplayMonitors reports, the first as
  // the primary, each with a task bar 40 pixels high along its bottom (its
  // work area, rcWork, is that much shorter than its rcMonitor); a test may
  // change them while the program runs.
  std::vector<RECT> monitors;

  // One entry per call, e.g. "ShowCursor(0)", "CreateWindowExA(GLWindow)",
  // "DestroyWindow(NoctevaCover)" (the class the window was created with),
  // "wglGetProcAddress(wglSwapIntervalEXT)", "glGetString(GL_EXTENSIONS)",
  // and "wglSwapIntervalEXT(1)" for a call of the function it handed out.
  std::vector<std::string> log;
  WNDCLASSA windowClass{};    // the renderer's class
  WNDCLASSA coverClass{};     // the class "NoctevaCover", when registered
  DEVMODEA displayMode{};
  DWORD displayModeFlags = 0;
  std::vector<CreatedWindow> windows;  // every creation, in order
  std::vector<HWND> destroyed;         // every DestroyWindow, in order
  PIXELFORMATDESCRIPTOR pixelFormat{};
  std::vector<MessageBoxCall> messageBoxes;
  int swaps = 0;

  // The renderer's window: the first one created. Only once one was.
  const CreatedWindow& Renderer() const { return windows.front(); }

  std::function<void(HWND)> onShow;
  std::function<void(HWND, int swapNumber)> onSwap;
};

// Clears the record and configures the next run.
RecordedWindowCalls& ResetRecordedWindowCalls(FailingStep failing,
                                              bool acceptDisplayMode);
const RecordedWindowCalls& RecordedCalls();
const WindowApi& RecordingWindowApi();
