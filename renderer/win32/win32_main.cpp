// Entry point of Nocteva.dll, the renderer program. Its arguments are ignored:
// everything it needs is fixed in RendererSettings.
#include <windows.h>

#include "win32/win32_renderer_main.h"
#include "win32/win32_window_api.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return RunRenderer(PlatformWindowApi());
}
