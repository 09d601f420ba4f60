// The frame clock: seconds from the platform's time source and the animation
// time SceneTime, advanced once per frame by wall-clock time.
//
// Contract:
// - On its first reading a FrameClock asks the time source once for the
//   frequency of the high-resolution counter. With a counter it reads that
//   counter from then on; without one it reads the millisecond tick count
//   (taken as a 64-bit value whose high half is 0) at a frequency of 1000.
// - Seconds() is reading / frequency in double precision.
// - Advance(sceneTime) adds the time since the previous Advance, measured
//   against the previous reading stored as a 32-bit float; the very first
//   Advance adds only the time between its own two readings. Elapsed time and
//   the sum are 32-bit floats, so the resolution falls as the time since the
//   source's origin grows.
// - ClockSeconds and AdvanceSceneTime use one process-wide FrameClock over
//   PlatformTimeSource(); nothing ever resets it or SceneTime.
#pragma once

#include <cstdint>

// The platform's two clocks, as the frame clock needs them.
class TimeSource {
 public:
  virtual ~TimeSource() = default;
  // Stores the high-resolution counter's ticks per second; false when the
  // platform has no high-resolution counter.
  virtual bool CounterFrequency(int64_t* frequency) = 0;
  virtual int64_t CounterValue() = 0;
  // Milliseconds since the system started, wrapping at 2^32.
  virtual uint32_t TickCountMs() = 0;
};

// The running platform's time source, defined by posix_time_source.cpp or
// win32_time_source.cpp.
TimeSource& PlatformTimeSource();

class FrameClock {
 public:
  explicit FrameClock(TimeSource& source);

  // Seconds since the time source's origin.
  double Seconds();

  // Adds the time elapsed since the previous call to sceneTime.
  void Advance(float& sceneTime);

 private:
  TimeSource& source_;
  bool frequencyKnown_ = false;
  bool highResolution_ = false;
  int64_t frequency_ = 0;
  bool previousKnown_ = false;
  float previousReading_ = 0.0f;
};

// Seconds of animation since the first frame, advanced by AdvanceSceneTime.
extern float SceneTime;

// Seconds from the process-wide clock over PlatformTimeSource().
double ClockSeconds();

// Advances SceneTime through the process-wide clock; called once per frame.
void AdvanceSceneTime();
