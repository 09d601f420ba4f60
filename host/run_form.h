// RunForm: the logic of the hidden run form Velmora_S. Load starts the
// renderer and the music; Timer3 watches for the renderer's window
// "NoctevaVC", Timer2 polls the CD, Timer1 repeats the MP3; QueryUnload stops
// the music, shows the cursor again after a run that hid it, and ends the
// process. The form's window and timers are the Win32 side's; this class
// sees only the seams.
#pragma once

#include <string>

#include "desktop_api.h"
#include "music/music_operations.h"
#include "runtime/timer.h"

extern const char kRendererWindowTitle[];  // "NoctevaVC"

class RunForm {
 public:
  // Sets the timers up as the form creates them: Timer3 500 ms enabled,
  // Timer2 200 ms and Timer1 1000 ms disabled.
  RunForm(DesktopApi& desktop, MusicOperations& music, Timer& timer1,
          Timer& timer2, Timer& timer3, std::string argumentText,
          std::string hostFolder);

  void Load();        // form load: start the renderer and the music
  void Timer3Tick();  // the renderer watch
  void Timer2Tick();  // the CD poll
  void Timer1Tick();  // the MP3 repeat
  void QueryUnload(); // any request to unload: stop, then end the process

 private:
  DesktopApi& desktop_;
  MusicOperations& music_;
  Timer& timer1_;
  Timer& timer2_;
  Timer& timer3_;
  std::string argumentText_;
  std::string rendererPath_;
  bool rendererWindowSeen_ = false;
};
