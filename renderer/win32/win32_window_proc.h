// The window procedure of the renderer's "GLWindow" class: records key-down
// and key-up in the attached KeyTable, follows the client size with the
// projection, turns a close request into WM_QUIT and swallows the system's
// requests to start a screen saver or to power the monitor down. A change of
// the displays (WM_DISPLAYCHANGE: a monitor added, removed or moved) brings
// the attached monitor covers up to date.
#pragma once

#include <windows.h>

class KeyTable;
class MonitorCovers;

// The table the procedure writes; nullptr detaches it (keys are then ignored).
void AttachKeyTable(KeyTable* keys);

// The covers a display change updates; nullptr detaches them.
void AttachMonitorCovers(MonitorCovers* covers);

LRESULT CALLBACK RendererWindowProc(HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam);
