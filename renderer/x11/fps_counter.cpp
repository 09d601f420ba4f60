// FpsCounter: frames counted over periods of at least a second.
#include "x11/fps_counter.h"

#include <cstdio>
#include <cstring>

void FpsCounter::Frame(double seconds) {
  if (!started_) {
    started_ = true;
    periodStart_ = seconds;
    framesInPeriod_ = 0;
    return;
  }
  ++framesInPeriod_;
  const double elapsed = seconds - periodStart_;
  if (elapsed >= 1.0) {
    // 60 frames counted over 1.25 seconds give "FPS: 48.0". Dividing by the measured time, not by
    // one second, keeps a late closing frame from inflating the rate.
    std::snprintf(text_, sizeof text_, "FPS: %.1f", framesInPeriod_ / elapsed);
    periodStart_ = seconds;
    framesInPeriod_ = 0;
  }
}

int FpsCounter::TextLength() const {
  return static_cast<int>(std::strlen(text_));
}
