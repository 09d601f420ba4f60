// HackLoop: the frames of the hack nocteva on its HackWindow: events, the
// net scene, the frame rate, the pause between frames.
//
// Contract:
// - The constructor sets the projection for the window's size and builds the
//   net (InitScene), and with options.showFps the frame-rate overlay; the
//   destructor frees both (ShutdownScene).
// - Step() handles every queued event, then, unless the hack is to end,
//   draws one frame (RenderFrame, then the frame rate) and shows it. It
//   returns false once the hack is to end; End() says why.
// - Wait() pauses options.delayMicroseconds, handling events as they arrive;
//   false once the hack is to end. A stop signal (stop_signals.h) that
//   arrives during the pause ends it at once.
// - Run() alternates Step() and Wait() until the end and returns it.
// - Events: a ConfigureNotify of the window with a new size sets the
//   projection for that size; its DestroyNotify, or X errors about it, end
//   the hack (kWindowGone). In its own window, Escape or the close button
//   (WM_DELETE_WINDOW) end it (kClosed).
// - Nothing is allocated after the constructor.
#pragma once

#include <memory>

#include "x11/fps_counter.h"
#include "x11/hack_options.h"
#include "x11/x11_fps_overlay.h"
#include "x11/x11_hack_window.h"

enum class HackEnd { kRunning, kStopSignal, kWindowGone, kClosed };

class HackLoop {
 public:
  HackLoop(HackWindow& window, const HackOptions& options);
  ~HackLoop();
  HackLoop(const HackLoop&) = delete;
  HackLoop& operator=(const HackLoop&) = delete;

  bool Step();
  bool Wait();
  HackEnd Run();
  HackEnd End() const { return end_; }

 private:
  void HandleEvent(const XEvent& event);
  // Handles queued events and checks for the end; false once it has come.
  bool HandleQueuedEvents();

  HackWindow& window_;
  HackOptions options_;
  std::unique_ptr<FpsOverlay> overlay_;
  FpsCounter fps_;
  HackEnd end_ = HackEnd::kRunning;
};
