// The command line of the hack nocteva, read the way XScreenSaver passes it:
// every option may be spelled with one dash or two ("-fps", "--fps").
//
// Contract of ParseHackOptions(argc, argv, xscreensaverWindow, options, error):
// - "--window" (the default) has the hack open a window of its own,
//   "--window-id ID" draws into window ID, "--root" into the root window; of
//   two of these, the last counts. A window named by the XSCREENSAVER_WINDOW
//   value (passed in; null or empty when unset) wins over all three: the
//   daemon's program lines say "--root" and mean the daemon's window.
// - "--display NAME" is the X display to open (options->display points into
//   argv); without it, the one DISPLAY names.
// - "--delay MICROSECONDS" is the pause between frames (default 20000);
//   "--fps" draws the frame rate.
// - "--help" sets options->showHelp and ends the reading: what follows it
//   and XSCREENSAVER_WINDOW are not looked at.
// - Window ids are decimal or 0x hexadecimal, from 1 to 0xFFFFFFFF; delays
//   decimal from 0 to 10000000 (10 s). Anything else, an unknown option or a
//   missing value returns false with a one-line reason in error, and leaves
//   options as they were.
// Platform-free: no X call, so the unit tests drive it directly.
#pragma once

#include <cstdint>
#include <string>

enum class HackTarget {
  kOwnWindow,  // a 1024 x 768 window titled "Nocteva"
  kRoot,       // the screen's root window
  kWindowId,   // a window someone else created
};

struct HackOptions {
  HackTarget target = HackTarget::kOwnWindow;
  uint32_t windowId = 0;  // for kWindowId
  const char* display = nullptr;  // null: the display DISPLAY names
  int32_t delayMicroseconds = 20000;
  bool showFps = false;
  bool showHelp = false;
};

// The usage line printed after a bad command line, and first by --help.
extern const char kHackUsage[];
// What --help prints after the usage line: every option, one per line, and
// how the hack ends.
extern const char kHackHelp[];

bool ParseHackOptions(int argc, const char* const* argv,
                      const char* xscreensaverWindow, HackOptions* options,
                      std::string* error);

// Reads a window id, decimal or 0x hexadecimal; false for anything else.
bool ParseWindowId(const char* text, uint32_t* id);
