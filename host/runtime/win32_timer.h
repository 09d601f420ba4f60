// Win32Timer: a form timer (Timer) over SetTimer / KillTimer on the form's
// window; its ticks come as WM_TIMER through the form's message handling, on
// the UI thread, between events. Make it after the form's Create (the
// window must exist for an enabled timer to run); Enabled and Interval may
// be changed at any time. Setting Enabled to the value it has changes
// nothing; a new Interval restarts a running timer. The destructor kills it.
#pragma once

#include <windows.h>

#include <functional>

#include "runtime/timer.h"
#include "runtime/win32_form.h"

class Win32Timer final : public Timer {
 public:
  Win32Timer(Form& form, std::function<void()> tick);
  ~Win32Timer() override;
  Win32Timer(const Win32Timer&) = delete;
  Win32Timer& operator=(const Win32Timer&) = delete;

  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override;
  unsigned Interval() const override { return interval_; }
  void SetInterval(unsigned milliseconds) override;

 private:
  // Starts or stops the window's timer to match Enabled and Interval; an
  // interval of 0 does not run, as in the form runtime.
  void Apply();

  Form& form_;
  UINT_PTR id_;
  bool enabled_ = false;
  unsigned interval_ = 0;
  bool running_ = false;
};
