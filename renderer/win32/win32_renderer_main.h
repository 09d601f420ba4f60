// RunRenderer: the renderer program from start to exit. Creates the window
// "NoctevaVC" through the given WindowApi, covers in black what of the
// monitors the window does not fill (the other monitors; in the windowed
// fallback also the desktop around the window), builds the net, then draws
// frame after frame until Escape is down or a WM_QUIT arrives, and tears
// down in the reverse order. A failed window set-up is shown in an "ERROR"
// message box.
// Returns the process exit code, 0 in every case.
#pragma once

#include "win32/win32_window_api.h"

int RunRenderer(const WindowApi& api);
