// RenderWindow: the renderer's one top-level window of class "GLWindow" with
// its device context and current OpenGL rendering context.
//
// The constructor registers the class, switches to the requested full-screen
// display mode when asked (falling back to a centred window when the mode is
// refused), creates and shows the window, sets up the pixel format and the
// context, asks for one frame per refresh where the driver offers it
// (win32_swap_interval.h) and sets the projection. A failing step throws
// SetupError with its message; before it does, everything acquired so far is
// given back, newest first, so the user never sees the error behind a
// changed display mode or a dead window. The destructor shows the cursor,
// resets the display mode, makes the context not current and releases
// context, device context, window and class in that order. Both go through
// the one teardown, Release().
#pragma once

#include <windows.h>

#include "win32/win32_window_api.h"

// A failed window set-up; message is one of the fixed texts of RenderWindow.
struct SetupError {
  const char* message;
};

class RenderWindow {
 public:
  RenderWindow(const WindowApi& api, WNDPROC windowProc, const char* title,
               int width, int height, int colorBits, bool fullScreen);
  ~RenderWindow();

  RenderWindow(const RenderWindow&) = delete;
  RenderWindow& operator=(const RenderWindow&) = delete;

  // Presents the back buffer.
  void SwapBuffers();

  HWND Handle() const { return window_; }
  // True when the full-screen display mode was set; false for the windowed
  // fallback (or when full screen was not asked for).
  bool FullScreen() const { return displayModeChanged_; }

 private:
  // Gives back what the window holds. After a complete set-up: the cursor
  // shown and the display mode reset (both whether or not full screen took
  // effect), the context made not current, then context, device context,
  // window and class. After a failed step, only what it acquired, newest
  // first: context, device context, window, the changed display mode, class.
  void Release();

  const WindowApi& api_;
  HINSTANCE instance_ = nullptr;
  // Every step of the set-up succeeded: the context is current.
  bool setUpComplete_ = false;
  bool classRegistered_ = false;
  bool displayModeChanged_ = false;
  HWND window_ = nullptr;
  HDC deviceContext_ = nullptr;
  HGLRC renderingContext_ = nullptr;
};
