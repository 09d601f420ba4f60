// FakeTimer: holds its two properties and logs Enabled.
#include "fake_timer.h"

void FakeTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  log_.push_back(name_ + (enabled ? " enabled" : " disabled"));
}
