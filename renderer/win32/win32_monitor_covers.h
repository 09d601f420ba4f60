// MonitorCovers: one borderless black window on each monitor that the
// renderer's window does not fill (see core/monitor_covers.h: full screen,
// every other monitor; in the windowed fallback, every monitor, the window's
// own too), so that no desktop shows anywhere while the net runs. Made once the
// renderer's window is up (after the display mode was set, as a mode change
// moves monitors) and given back before it. A cover has its monitor's whole
// rectangle (rcMonitor), the task bar's strip included.
//
// The covers have a class and title of their own, so a search for the
// renderer's title or class never finds them. They are tool windows (no task
// bar button) that never activate, not even on a click, so the focus and
// Escape stay with the renderer's window; each sits just below the renderer's
// window in the z-order. Their class cursor is the arrow, as the renderer's,
// and the renderer's ShowCursor count applies to them as to its own window.
//
// Full screen on one monitor, or where every monitor is the window's own,
// nothing is made at all, not even the class. A cover that cannot be made is
// left out; nothing is reported.
#pragma once

#include <windows.h>

#include <vector>

#include "core/monitor_covers.h"
#include "win32/win32_window_api.h"

class MonitorCovers {
 public:
  // Reads the monitors and covers those the window `renderWindow` of that
  // kind does not fill.
  MonitorCovers(const WindowApi& api, HWND renderWindow, RendererWindowKind kind);
  // Destroys the covers, newest first, then unregisters their class.
  ~MonitorCovers();

  MonitorCovers(const MonitorCovers&) = delete;
  MonitorCovers& operator=(const MonitorCovers&) = delete;

  // Reads the monitors again (on WM_DISPLAYCHANGE): a cover whose monitor is
  // gone or moved is destroyed, and a monitor without one gets one.
  void Update();

 private:
  struct Cover {
    HWND window;
    ScreenRect rect;
  };

  std::vector<ScreenRect> ReadMonitors() const;
  // False when the cover could not be made.
  bool Make(const ScreenRect& rect);

  const WindowApi& api_;
  HWND renderWindow_;
  RendererWindowKind kind_;
  HINSTANCE instance_;
  bool classRegistered_ = false;
  std::vector<Cover> covers_;
};

// The covers' window procedure: a click does not activate a cover, and a
// close request is ignored (the renderer alone destroys its covers).
LRESULT CALLBACK CoverWindowProc(HWND window, UINT message, WPARAM wParam,
                                 LPARAM lParam);
