// The window procedure of the renderer's "GLWindow" class: records key-down
// and key-up in the attached KeyTable, follows the client size with the
// projection, turns a close request into WM_QUIT and swallows the system's
// requests to start a screen saver or to power the monitor down.
#pragma once

#include <windows.h>

class KeyTable;

// The table the procedure writes; nullptr detaches it (keys are then ignored).
void AttachKeyTable(KeyTable* keys);

LRESULT CALLBACK RendererWindowProc(HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam);
