// A WindowApi for tests of the GL window and the renderer program under Wine.
// Every call is passed to the real function and written to a call log, except
// that a chosen set-up step can be made to fail, and the full-screen display
// mode can be reported as accepted without touching the real display (which
// Xvfb refuses). Hooks run when the window is shown and after each buffer swap
// so that a test can post messages at a chosen pass of the main loop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "win32_window_api.h"

enum class FailingStep {
  kNone,
  kRegisterClass,
  kCreateWindow,
  kGetDC,
  kChoosePixelFormat,
  kSetPixelFormat,
  kCreateContext,
  kMakeCurrent,
};

struct MessageBoxCall {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
  bool windowExisted;    // a "NoctevaVC" window could still be found
  bool classRegistered;  // "GLWindow" was still registered
};

struct RecordedWindowCalls {
  FailingStep failing = FailingStep::kNone;
  bool acceptDisplayMode = false;

  std::vector<std::string> log;  // one entry per call, e.g. "ShowCursor(0)"
  WNDCLASSA windowClass{};
  DEVMODEA displayMode{};
  DWORD displayModeFlags = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  std::string className;
  std::string title;
  int x = 0, y = 0, width = 0, height = 0;
  PIXELFORMATDESCRIPTOR pixelFormat{};
  std::vector<MessageBoxCall> messageBoxes;
  int swaps = 0;

  std::function<void(HWND)> onShow;
  std::function<void(HWND, int swapNumber)> onSwap;
};

// Clears the record and configures the next run.
RecordedWindowCalls& ResetRecordedWindowCalls(FailingStep failing,
                                              bool acceptDisplayMode);
const RecordedWindowCalls& RecordedCalls();
const WindowApi& RecordingWindowApi();
