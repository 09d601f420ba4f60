/*
 * Turns window messages into changes of the attached key table, covers and projection. Messages
 * that leave the switch by break still reach DefWindowProcA; only the two refused system commands
 * return early.
 */
#include "win32/win32_window_proc.h"

#include "core/key_table.h"
#include "core/projection.h"
#include "win32/win32_monitor_covers.h"

namespace {

// Windows calls the procedure as a plain function, so its targets sit in file-wide state. Neither
// is owned: detach each before destroying it.
struct WindowProcState {
  KeyTable* keys = nullptr;
  MonitorCovers* covers = nullptr;
};

WindowProcState state;

}  // namespace

void AttachKeyTable(KeyTable* keys) { state.keys = keys; }

void AttachMonitorCovers(MonitorCovers* covers) { state.covers = covers; }

LRESULT CALLBACK RendererWindowProc(HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      PostMessageA(window, WM_QUIT, 0, 0);
      break;
    case WM_SIZE:
      SetProjection(LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_KEYDOWN:
      if (state.keys) state.keys->Press(wParam);
      break;
    case WM_KEYUP:
      if (state.keys) state.keys->Release(wParam);
      break;
    case WM_DISPLAYCHANGE:
      // Null while no covers are attached, as when the display changes during window set-up.
      if (state.covers) state.covers->Update();
      break;
    case WM_SYSCOMMAND:
      // Exact values only: while the net is shown, no screen saver of the
      // system's own starts and the monitor stays on.
      if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) return 0;
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
