// The message pumps of the host's Win32 tests: what is waiting now, until a
// condition holds, or for a while.
#pragma once

#include <windows.h>

#include <functional>

// Translates and dispatches the messages waiting in this thread's queue.
inline void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Dispatches messages, timer ticks included, until done() holds or the
// deadline (ms) has passed; returns done().
inline bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > milliseconds) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    Pump();
  }
  return true;
}

// Dispatches messages for a while, so that a timer that could tick would.
inline void PumpFor(DWORD milliseconds) {
  PumpUntil([] { return false; }, milliseconds);
}
