// The frame clock and the process-wide animation time.
#include "frame_clock.h"

float SceneTime = 0.0f;

namespace {

// 32-bit x86 builds evaluate float and double expressions in the wider x87
// registers and round only when a value is stored to memory; a store through
// a volatile makes the clock round exactly where it means to.
float RoundToFloat(long double value) {
  volatile float stored = static_cast<float>(value);
  return stored;
}

double RoundToDouble(long double value) {
  volatile double stored = static_cast<double>(value);
  return stored;
}

FrameClock& ProcessClock() {
  static FrameClock clock(PlatformTimeSource());
  return clock;
}

}  // namespace

FrameClock::FrameClock(TimeSource& source) : source_(source) {}

double FrameClock::Seconds() {
  if (!frequencyKnown_) {
    int64_t frequency = 0;
    highResolution_ = source_.CounterFrequency(&frequency);
    frequency_ = highResolution_ ? frequency : 1000;
    frequencyKnown_ = true;
  }
  const int64_t reading = highResolution_
                              ? source_.CounterValue()
                              : static_cast<int64_t>(source_.TickCountMs());
  return RoundToDouble(static_cast<double>(reading) /
                       static_cast<double>(frequency_));
}

void FrameClock::Advance(float& sceneTime) {
  if (!previousKnown_) {
    previousReading_ = RoundToFloat(Seconds());
    previousKnown_ = true;
  }
  const double now = Seconds();
  const float elapsed = RoundToFloat(now - previousReading_);
  previousReading_ = RoundToFloat(now);
  sceneTime = RoundToFloat(sceneTime + elapsed);
}

double ClockSeconds() { return ProcessClock().Seconds(); }

void AdvanceSceneTime() { ProcessClock().Advance(SceneTime); }
