// The native builds' time source: CLOCK_MONOTONIC stands in for the
// high-resolution counter, in nanoseconds (frequency 10^9), and its
// milliseconds, wrapped to 32 bits, for the tick count.
#include <time.h>

#include "core/frame_clock.h"

namespace {

int64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

class PosixTimeSource final : public TimeSource {
 public:
  bool CounterFrequency(int64_t* frequency) override {
    *frequency = 1000000000;
    return true;
  }
  int64_t CounterValue() override { return MonotonicNanoseconds(); }
  uint32_t TickCountMs() override {
    return static_cast<uint32_t>(MonotonicNanoseconds() / 1000000);
  }
};

}  // namespace

TimeSource& PlatformTimeSource() {
  static PosixTimeSource source;
  return source;
}
