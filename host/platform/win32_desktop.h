// Win32Desktop: the DesktopApi of the running system. FindWindowA for the
// window search, ShowCursor, MessageBoxW (the UTF-8 texts converted to
// UTF-16, so Japanese shows whatever the system's code page), CreateProcessA
// with a normal window that takes the focus and no arguments, and
// ExitProcess for the immediate end. The process handle of the last started
// program is kept, and closed, here.
#pragma once

#include <windows.h>

#include <string>

#include "platform/desktop_api.h"

class Win32Desktop final : public DesktopApi {
 public:
  Win32Desktop() = default;
  ~Win32Desktop() override;
  Win32Desktop(const Win32Desktop&) = delete;
  Win32Desktop& operator=(const Win32Desktop&) = delete;

  bool TopLevelWindowExists(const char* title) override;
  int ShowCursor(bool show) override;
  void ShowMessage(const std::string& textUtf8, const std::string& captionUtf8,
                   const std::string& pathAnsi) override;
  bool StartProgram(const std::string& path) override;
  bool ProgramRunning() override;
  void EndProcess() override;

 private:
  void CloseProgram();

  HANDLE program_ = nullptr;
};
