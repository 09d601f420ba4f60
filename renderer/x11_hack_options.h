// The command line of the hack nocteva, read the way XScreenSaver passes it:
// every option may be spelled with one dash or two ("-fps", "--fps").
//
// Contract of ParseHackOptions(argc, argv, xscreensaverWindow, options, error):
// - "--window-id ID" draws into window ID, "--root" into the root window; with
//   neither the hack opens a window of its own; of two, the last counts. A
//   window named by the XSCREENSAVER_WINDOW value (passed in; null or empty
//   when unset) wins over both: the daemon's program lines say "--root" and
//   mean the daemon's window.
// - "--delay MICROSECONDS" is the pause between frames (default 20000);
//   "--fps" draws the frame rate.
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
  int32_t delayMicroseconds = 20000;
  bool showFps = false;
};

// The usage line printed after a bad command line.
extern const char kHackUsage[];

bool ParseHackOptions(int argc, const char* const* argv,
                      const char* xscreensaverWindow, HackOptions* options,
                      std::string* error);

// Reads a window id, decimal or 0x hexadecimal; false for anything else.
bool ParseWindowId(const char* text, uint32_t* id);
