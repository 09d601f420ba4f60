// The stop signals: the handler records which one arrived, the hack's loop
// reads it, and the program's end raises it again.
#include "x11/stop_signals.h"

#include <cstring>

namespace {

struct StopSignals {
  volatile sig_atomic_t received = 0;  // the signal's number; 0 for none
  bool caught = false;
  sigset_t waitMask;
};

StopSignals stopSignals;

void OnStopSignal(int signal) { stopSignals.received = signal; }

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
  sigprocmask(SIG_BLOCK, &stopSet, &stopSignals.waitMask);
  sigdelset(&stopSignals.waitMask, SIGTERM);
  sigdelset(&stopSignals.waitMask, SIGINT);
  stopSignals.caught = true;
}

const sigset_t* WaitMask() {
  if (!stopSignals.caught) {
    sigprocmask(SIG_SETMASK, nullptr, &stopSignals.waitMask);
  }
  return &stopSignals.waitMask;
}

bool StopSignalReceived() { return stopSignals.received != 0; }

void EndByStopSignal() {
  const int signal = stopSignals.received;
  if (signal == 0) {
    return;
  }
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  // Raised while still blocked, it waits as pending and ends the process as
  // soon as the mask lets it in.
  raise(signal);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
}
