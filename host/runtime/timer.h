// Timer: a form timer with Enabled and Interval, ticking on the one UI
// thread. Ticks are delivered between events, never while a handler runs.
// The Win32 side (win32_timer.cpp) uses SetTimer on the form's window; tests
// use a fake that only holds the two properties.
#pragma once

class Timer {
 public:
  virtual ~Timer() = default;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // Milliseconds between ticks.
  virtual unsigned Interval() const = 0;
  virtual void SetInterval(unsigned milliseconds) = 0;
};
