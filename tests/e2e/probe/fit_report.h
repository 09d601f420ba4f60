// What window_probe's "fit" command and its hook library share: the message
// that asks the hook, inside the program that owns the window, to measure
// the window's controls, and the shared memory it writes its report into.
//
// The text of a control is measured where it is drawn: in the thread that
// owns the control, on the control's own DC with the font the control
// answers WM_GETFONT with (another process can use neither the DC nor the
// font). The probe hooks that thread (WH_CALLWNDPROC, with the library
// window_probe_fit.dll, which Windows loads into the program), sends the
// message with its own process id, and reads the report from the named
// mapping of that id.
#pragma once

#include <windows.h>

// The registered message; its wParam is the probe's process id.
constexpr const wchar_t* kFitMessageName = L"window_probe_fit";
// The mapping's name, of the probe's process id.
constexpr const wchar_t* kFitMappingFormat = L"window_probe_fit_%lu";
// The hook procedure the library exports, undecorated.
constexpr const char* kFitHookName = "FitHook";
constexpr const wchar_t* kFitLibraryName = L"window_probe_fit.dll";

struct FitReport {
  volatile LONG done;  // 1 once the report is whole
  DWORD size;          // bytes of text
  char text[256 * 1024];  // UTF-8 lines, as window_probe prints them
};

// window_probe fit TITLE: the report for window, printed; 0 when measured.
int FitCommand(HWND window);
