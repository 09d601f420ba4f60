// RunHack: from the command line to the exit code.
#include "x11/hack_program.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "x11/hack_options.h"
#include "x11/stop_signals.h"
#include "x11/x11_hack_loop.h"
#include "x11/x11_hack_window.h"

// Turns the command line into an exit code, stage by stage; the stop signals are caught before the
// window is opened.
int RunHack(int argc, char** argv) {
  HackOptions options;
  std::string error;
  if (!ParseHackOptions(argc, argv, std::getenv("XSCREENSAVER_WINDOW"),
                        &options, &error)) {
    std::fprintf(stderr, "nocteva: %s\n%s\n", error.c_str(), kHackUsage);
    return 1;
  }
  if (options.showHelp) {
    std::printf("%s\n%s", kHackUsage, kHackHelp);
    return 0;
  }
  CatchStopSignals();
  std::unique_ptr<HackWindow> window = OpenHackWindow(options, &error);
  if (!window) {
    std::fprintf(stderr, "nocteva: %s\n", error.c_str());
    return 1;
  }
  {
    // The inner scope destroys the loop first: its destructor frees the overlay's texture and
    // needs the GLX context still current.
    HackLoop loop(*window, options);
    loop.Run();
  }
  // Released by hand, since EndByStopSignal may end the process before local destructors run.
  window.reset();
  EndByStopSignal();
  return 0;
}
