// DesktopApi: what the host sees of the desktop, the seam under the entry
// procedure and the run form. The Win32 side (win32_desktop.cpp) calls
// FindWindowA, ShowCursor, MessageBoxW, CreateProcessA and ExitProcess;
// tests use a fake that records the calls.
#pragma once

#include <string>

class DesktopApi {
 public:
  virtual ~DesktopApi() = default;

  // FindWindowA with no class name: a top-level window whose whole title is
  // `title` (ANSI code page bytes) exists; hidden windows count.
  virtual bool TopLevelWindowExists(const char* title) = 0;

  // ShowCursor: one show (true) or hide (false) call on the cursor display
  // counter; returns the new count.
  virtual int ShowCursor(bool show) = 0;

  // A modal message box with an OK button only. Both texts are UTF-8, so
  // that Japanese shows correctly whatever the system's code page; a
  // pathAnsi that is not empty follows the text on a line of its own (it is
  // in the ANSI code page, as the file functions were given it).
  virtual void ShowMessage(const std::string& textUtf8,
                           const std::string& captionUtf8,
                           const std::string& pathAnsi) = 0;

  // Starts the program at `path` (ANSI) with no arguments and a normal
  // window that takes the focus; false when it could not be started. The
  // started process is remembered for ProgramRunning.
  virtual bool StartProgram(const std::string& path) = 0;

  // True while the program last started by StartProgram still runs; false
  // when none was started or it has ended.
  virtual bool ProgramRunning() = 0;

  // Ends the host process at once: no further event of the host runs. A
  // fake records the call and returns, so callers return right after it.
  virtual void EndProcess() = 0;
};
