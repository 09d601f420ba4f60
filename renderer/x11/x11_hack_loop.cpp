// HackLoop: one pass draws a frame; the pause between passes waits on the X
// connection and the stop signals together (ppoll), so that the window's
// events and SIGTERM are answered at once however long the delay.
#include "x11/x11_hack_loop.h"

#include <X11/keysym.h>
#include <poll.h>
#include <time.h>

#include "core/net_scene.h"
#include "core/projection.h"
#include "x11/stop_signals.h"

namespace {

int64_t MonotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

}  // namespace

HackLoop::HackLoop(HackWindow& window, const HackOptions& options)
    : window_(window), options_(options) {
  SetProjection(window_.width(), window_.height());
  InitScene();
  if (options_.showFps) {
    overlay_.reset(new FpsOverlay(window_.display()));
  }
  // Starts watching the window for X errors about it.
  XErrorsAbout(window_.window());
}

HackLoop::~HackLoop() {
  overlay_.reset();
  ShutdownScene();
}

void HackLoop::HandleEvent(const XEvent& event) {
  const Window window = window_.window();
  switch (event.type) {
    case ConfigureNotify:
      if (event.xconfigure.window == window &&
          (event.xconfigure.width != window_.width() ||
           event.xconfigure.height != window_.height())) {
        window_.SetSize(event.xconfigure.width, event.xconfigure.height);
        SetProjection(window_.width(), window_.height());
      }
      break;
    case DestroyNotify:
      if (event.xdestroywindow.window == window) {
        end_ = HackEnd::kWindowGone;
      }
      break;
    case KeyPress:
      if (window_.ownWindow() && event.xkey.window == window) {
        XKeyEvent key = event.xkey;
        if (XLookupKeysym(&key, 0) == XK_Escape) {
          end_ = HackEnd::kClosed;
        }
      }
      break;
    case ClientMessage:
      if (window_.ownWindow() && event.xclient.window == window &&
          event.xclient.format == 32 &&
          static_cast<Atom>(event.xclient.data.l[0]) ==
              window_.deleteWindowAtom()) {
        end_ = HackEnd::kClosed;
      }
      break;
    default:
      break;
  }
}

bool HackLoop::HandleQueuedEvents() {
  Display* display = window_.display();
  while (end_ == HackEnd::kRunning && XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    HandleEvent(event);
  }
  if (end_ == HackEnd::kRunning && XErrorsAbout(window_.window()) > 0) {
    end_ = HackEnd::kWindowGone;
  }
  if (end_ == HackEnd::kRunning && StopSignalReceived()) {
    end_ = HackEnd::kStopSignal;
  }
  return end_ == HackEnd::kRunning;
}

bool HackLoop::Step() {
  if (!HandleQueuedEvents()) {
    return false;
  }
  RenderFrame();
  if (overlay_) {
    fps_.Frame(static_cast<double>(MonotonicMicroseconds()) / 1e6);
    overlay_->Draw(fps_.Text(), fps_.TextLength(), window_.width(),
                   window_.height());
  }
  window_.Show();
  XFlush(window_.display());
  return HandleQueuedEvents();
}

bool HackLoop::Wait() {
  const int64_t deadline = MonotonicMicroseconds() + options_.delayMicroseconds;
  pollfd connection{};
  connection.fd = ConnectionNumber(window_.display());
  connection.events = POLLIN;
  while (HandleQueuedEvents()) {
    int64_t left = deadline - MonotonicMicroseconds();
    if (left < 0) {
      left = 0;
    }
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(left / 1000000);
    timeout.tv_nsec = static_cast<long>(left % 1000000) * 1000;
    // Returns early for an event on the connection or a stop signal. Even
    // without a pause it is called once, as the stop signals are let in only
    // here.
    ppoll(&connection, 1, &timeout, WaitMask());
    if (left == 0) {
      return HandleQueuedEvents();
    }
  }
  return false;
}

HackEnd HackLoop::Run() {
  while (Step() && Wait()) {
  }
  return end_;
}
