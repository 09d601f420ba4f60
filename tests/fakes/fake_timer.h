// FakeTimer: a form timer that only holds Enabled and Interval (the test
// calls the tick handlers itself) and logs each change of Enabled to a shared
// call log as "<name> enabled" or "<name> disabled".
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "runtime/timer.h"

class FakeTimer final : public Timer {
 public:
  FakeTimer(std::string name, std::vector<std::string>& log)
      : name_(std::move(name)), log_(log) {}

  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override;
  unsigned Interval() const override { return interval_; }
  void SetInterval(unsigned milliseconds) override { interval_ = milliseconds; }

 private:
  std::string name_;
  std::vector<std::string>& log_;
  bool enabled_ = false;
  unsigned interval_ = 0;
};
