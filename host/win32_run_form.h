// Win32RunForm: the window side of the hidden run form Velmora_S. A
// borderless top-level window captioned "Velmora_Main", never shown and not
// in the task bar, which FindWindowA finds although it is hidden; three
// timers Timer1, Timer2 and Timer3 on it whose ticks go to RunForm; and a
// close request (WM_CLOSE) or the end of the Windows session
// (WM_QUERYENDSESSION, WM_ENDSESSION) goes to RunForm::QueryUnload, which
// stops the music and ends the process. The unload is never refused.
#pragma once

#include <memory>
#include <string>

#include "music/music_operations.h"
#include "platform/desktop_api.h"
#include "run_form.h"
#include "runtime/win32_form.h"
#include "runtime/win32_timer.h"

class Win32RunForm {
 public:
  Win32RunForm(DesktopApi& desktop, MusicOperations& music,
               std::string argumentText, std::string hostFolder);
  Win32RunForm(const Win32RunForm&) = delete;
  Win32RunForm& operator=(const Win32RunForm&) = delete;

  // Creates the window and its timers, then raises the load event, which
  // starts the renderer and the music. False when the window could not be
  // made (no form is then loaded).
  bool Load();

  Form& Window() { return form_; }

 private:
  DesktopApi& desktop_;
  MusicOperations& music_;
  std::string argumentText_;
  std::string hostFolder_;
  // Released in reverse order: the logic before the timers it drives, the
  // timers before the window they run on.
  Form form_;
  std::unique_ptr<Win32Timer> timer1_;
  std::unique_ptr<Win32Timer> timer2_;
  std::unique_ptr<Win32Timer> timer3_;
  std::unique_ptr<RunForm> logic_;
};
