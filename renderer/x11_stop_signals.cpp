// The stop signals: a flag set by the handler, read by the hack's loop.
#include "x11_stop_signals.h"

#include <cstring>

namespace {

// Both signals stay blocked outside the waits, so one arriving between a StopSignalReceived()
// check and a ppoll under WaitMask() remains pending and interrupts that wait.
struct StopSignals {
  volatile sig_atomic_t received = 0;
  bool caught = false;
  sigset_t waitMask;
};

StopSignals stopSignals;

void OnStopSignal(int) { stopSignals.received = 1; }

}  // namespace

void CatchStopSignals() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);

  sigset_t stopSet;
  sigemptyset(&stopSet);
  sigaddset(&stopSet, SIGTERM);
  sigaddset(&stopSet, SIGINT);
  // waitMask receives the mask from before the block; both signals are then removed in case they
  // were already blocked.
  sigprocmask(SIG_BLOCK, &stopSet, &stopSignals.waitMask);
  sigdelset(&stopSignals.waitMask, SIGTERM);
  sigdelset(&stopSignals.waitMask, SIGINT);
  stopSignals.caught = true;
}

const sigset_t* WaitMask() {
  if (!stopSignals.caught) {
    // A null new set changes nothing, only reads.
    sigprocmask(SIG_SETMASK, nullptr, &stopSignals.waitMask);
  }
  return &stopSignals.waitMask;
}

bool StopSignalReceived() { return stopSignals.received != 0; }
