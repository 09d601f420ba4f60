/*
 * Keeps the wanted state (enabled_, interval_) apart from the actual one (running_), and Apply
 * brings the second in line with the first. Ticks arrive through the handler registered with the
 * form, which must outlive the timer because the destructor still uses it.
 */
#include "runtime/win32_timer.h"

#include <utility>

namespace {

// Timer ids are unique within the process, so two timers never share one
// even on the same form.
UINT_PTR NextTimerId() {
  static UINT_PTR next = 1000;
  return next++;
}

}  // namespace

Win32Timer::Win32Timer(Form& form, std::function<void()> tick)
    : form_(form), id_(NextTimerId()) {
  form_.SetTimerHandler(id_, std::move(tick));
}

Win32Timer::~Win32Timer() {
  if (running_ && form_.Handle()) KillTimer(form_.Handle(), id_);
  form_.ClearTimerHandler(id_);
}

void Win32Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Apply();
}

void Win32Timer::SetInterval(unsigned milliseconds) {
  interval_ = milliseconds;
  // Apply leaves a running timer alone, so it must be stopped first for the new interval to take
  // effect.
  if (running_ && form_.Handle()) {
    KillTimer(form_.Handle(), id_);
    running_ = false;
  }
  Apply();
}

void Win32Timer::Apply() {
  HWND window = form_.Handle();
  if (!window) {
    running_ = false;
    return;
  }
  if (enabled_ && interval_ > 0) {
    if (!running_) running_ = SetTimer(window, id_, interval_, nullptr) != 0;
  } else if (running_) {
    KillTimer(window, id_);
    running_ = false;
  }
}
