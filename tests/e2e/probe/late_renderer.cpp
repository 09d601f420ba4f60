// late_renderer.exe: a stand-in for the renderer that is slow to start. The
// end-to-end tests copy it beside Nocteva.scr under the name Nocteva.dll.
// Started with no arguments (as the host starts the renderer), it waits
// 2 s, then opens the stand-ins' "NoctevaVC" window.
#include <windows.h>

#include "stand_in_renderer_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  Sleep(2000);
  return RunStandInRendererWindow(instance, "LateRenderer");
}
