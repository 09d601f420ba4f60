// The frame clock and the process-wide animation time.
#include "core/frame_clock.h"

#include "core/float_rounding.h"

float SceneTime = 0.0f;

namespace {

FrameClock& ProcessClock() {
  // Built at first use, so it does not depend on the order in which globals of different files are
  // initialised.
  static FrameClock clock(PlatformTimeSource());
  return clock;
}

}  // namespace

FrameClock::FrameClock(TimeSource& source) : source_(source) {}

double FrameClock::Seconds() {
  if (!frequencyKnown_) {
    int64_t frequency = 0;
    highResolution_ = source_.CounterFrequency(&frequency);
    // Without a counter the readings are milliseconds: 2500 / 1000 gives 2.5 seconds.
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
    // Without this reading the first call would add the whole time since the source's origin to
    // sceneTime.
    previousReading_ = RoundToFloat(Seconds());
    previousKnown_ = true;
  }
  const double now = Seconds();
  // The previous reading has float precision only: near 100000 seconds its steps are 1/128 second,
  // and elapsed carries that rounding.
  const float elapsed = RoundToFloat(now - previousReading_);
  previousReading_ = RoundToFloat(now);
  sceneTime = RoundToFloat(sceneTime + elapsed);
}

double ClockSeconds() { return ProcessClock().Seconds(); }

void AdvanceSceneTime() { ProcessClock().Advance(SceneTime); }
