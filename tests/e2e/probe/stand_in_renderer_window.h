// The window of the end-to-end tests' stand-in renderers (programs copied
// beside Nocteva.scr under the name Nocteva.dll): a plain window titled
// "NoctevaVC", as the host looks for, that runs until it is closed
// (WM_CLOSE, Escape) or 60 s have passed, so a forgotten one never outlives
// its test.
#pragma once

#include <windows.h>

// Registers className, opens the window and runs its message loop; the
// program's exit code: 0 once the window is gone, 1 when it could not open.
int RunStandInRendererWindow(HINSTANCE instance, const char* className);
