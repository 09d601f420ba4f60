// RunForm: the logic of the hidden run form Velmora_S. Load starts the
// renderer and the music; Timer3 watches the renderer, Timer2 polls the CD,
// Timer1 repeats the MP3; QueryUnload stops the music, shows the cursor again
// after a run that hid it ("S"), and ends the process. The form's window and
// timers are the Win32 side's; this class sees only the seams.
//
// The watch: each Timer3 tick looks for the renderer's window "NoctevaVC".
// The run ends once that window has been seen and is gone, or once the
// renderer's process is no longer running (it ended, or could not be
// started). A renderer that is slow to create its window therefore does not
// end the run early. Ending: Timer3 disabled, then the stop steps.
//
// The stop steps run once, however often an unload is asked for; ticks that
// arrive after them do nothing.
#pragma once

#include <string>

#include "music/music_operations.h"
#include "platform/desktop_api.h"
#include "runtime/timer.h"

extern const char kRendererWindowTitle[];  // "NoctevaVC"

// The intervals of the three timers, in milliseconds.
constexpr unsigned kMp3RepeatInterval = 1000;   // Timer1
constexpr unsigned kCdPollInterval = 200;       // Timer2
constexpr unsigned kRendererWatchInterval = 500;  // Timer3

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

  // True once the stop steps have run.
  bool Stopped() const { return stopped_; }

 private:
  DesktopApi& desktop_;
  MusicOperations& music_;
  Timer& timer1_;
  Timer& timer2_;
  Timer& timer3_;
  std::string argumentText_;
  std::string hostFolder_;
  std::string rendererPath_;
  bool rendererWindowSeen_ = false;
  bool stopped_ = false;
};

// The file kind of a music file: the last three characters of its name,
// upper-cased ("WAV", "MP3", or anything else).
std::string MusicFileKind(const std::string& bgmFile);
