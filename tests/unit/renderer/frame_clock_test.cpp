// The frame clock over stub time sources (both reading paths, the float
// rounding of the previous reading, the first frame, a minute of frames) and
// the process-wide clock over the platform's time source.
#include "core/frame_clock.h"

#include <gtest/gtest.h>

#include <time.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "stub_time_source.h"

namespace {

// A common frequency of the performance counter (the ACPI timer).
constexpr int64_t kAcpiFrequency = 3579545;

TEST(FrameClock, CounterPathDividesTheCounterByItsFrequency) {
  struct Reading {
    int64_t counter;
    double seconds;
  };
  const Reading cases[] = {
      {0, 0.0},
      {kAcpiFrequency, 1.0},
      {2 * kAcpiFrequency, 2.0},
      {3600 * kAcpiFrequency + kAcpiFrequency / 5, 3600.2},
      {int64_t{86400} * 365 * kAcpiFrequency, 86400.0 * 365},
  };
  StubTimeSource source;
  source.frequency = kAcpiFrequency;
  FrameClock clock(source);
  for (const Reading& c : cases) {
    SCOPED_TRACE(c.counter);
    source.counter = c.counter;
    EXPECT_DOUBLE_EQ(clock.Seconds(), c.seconds);
  }
  EXPECT_EQ(source.tickReads, 0);
}

TEST(FrameClock, WithoutACounterReadsWholeMillisecondsOfTheTickCount) {
  struct Reading {
    uint32_t tick;
    double seconds;
  };
  const Reading cases[] = {
      {0, 0.0},
      {1, 0.001},
      {1500, 1.5},
      // The tick count is unsigned: its top bit does not make it negative.
      {0x80000000u, 2147483.648},
      {0xFFFFFFFFu, 4294967.295},
  };
  StubTimeSource source;
  source.hasCounter = false;
  FrameClock clock(source);
  for (const Reading& c : cases) {
    SCOPED_TRACE(c.tick);
    source.tickCount = c.tick;
    EXPECT_DOUBLE_EQ(clock.Seconds(), c.seconds);
  }
  EXPECT_EQ(source.counterReads, 0);
}

TEST(FrameClock, TakesTheFrequencyOnceAndKeepsItsChoiceOfSource) {
  for (const bool hasCounter : {true, false}) {
    SCOPED_TRACE(hasCounter ? "performance counter" : "tick count");
    StubTimeSource source;
    source.hasCounter = hasCounter;
    source.frequency = 1000000;
    source.counter = 5000000;
    source.tickCount = 5000;
    FrameClock clock(source);
    float sceneTime = 0.0f;
    EXPECT_DOUBLE_EQ(clock.Seconds(), 5.0);
    clock.Advance(sceneTime);

    // Whatever the source would answer now is never asked.
    source.hasCounter = !hasCounter;
    source.frequency = 2000000;
    EXPECT_DOUBLE_EQ(clock.Seconds(), 5.0);
    for (int frame = 0; frame < 10; ++frame) {
      clock.Advance(sceneTime);
    }
    EXPECT_EQ(source.frequencyQueries, 1);
    EXPECT_EQ(hasCounter ? source.tickReads : source.counterReads, 0);
  }
}

TEST(FrameClock, FirstFrameAddsOnlyTheTimeBetweenItsTwoReadings) {
  // The system has been up for 2 s; the two readings of the first frame are
  // 10 microseconds apart.
  StubTimeSource source;
  source.frequency = 1000000;
  source.counter = 2000000;
  source.counterStepPerRead = 10;
  FrameClock clock(source);
  float sceneTime = 0.0f;
  clock.Advance(sceneTime);
  EXPECT_FLOAT_EQ(sceneTime, 10e-6f);
  EXPECT_EQ(source.counterReads, 2);
}

TEST(FrameClock, ElapsedTimeIsMeasuredFromThePreviousReadingAsAFloat) {
  // After 100000 s of system time floats are 1/128 s apart, so the previous
  // reading, kept as a float, is off by up to 3.9 ms: frames 10 ms apart
  // (after a first reading 3 ms past a whole second) add these times.
  struct Frame {
    int64_t counterStep;  // microseconds since the previous frame
    float elapsed;
  };
  const Frame frames[] = {
      {0, 0.003f},          // 100000.003 - 100000.0
      {10000, 0.013f},      // 100000.013 - 100000.0
      {10000, 0.007375f},   // 100000.023 - 100000.015625
      {10000, 0.0095625f},  // 100000.033 - 100000.0234375
      {10000, 0.01175f},    // 100000.043 - 100000.03125
  };
  StubTimeSource source;
  source.frequency = 1000000;
  source.counter = int64_t{100000} * 1000000 + 3000;
  FrameClock clock(source);
  float sceneTime = 0.0f;
  // Kept in memory so that the expected float sum is rounded like the
  // clock's, also where the compiler would hold it in a wider register.
  volatile float expected = 0.0f;
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.elapsed);
    source.counter += f.counterStep;
    clock.Advance(sceneTime);
    expected = expected + f.elapsed;
    EXPECT_EQ(sceneTime, expected);
  }
}

TEST(FrameClock, SixtySecondsOfFramesAddUpToSixty) {
  struct Run {
    const char* name;
    bool hasCounter;
    int frames;
  };
  const Run runs[] = {
      {"performance counter, 60 frames a second", true, 3600},
      {"performance counter, 1000 frames a second", true, 60000},
      {"tick count, 60 frames a second", false, 3600},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.name);
    StubTimeSource source;
    source.hasCounter = run.hasCounter;
    source.frequency = kAcpiFrequency;
    const int64_t start = kAcpiFrequency / 2;  // half a second after boot
    const uint32_t startTick = 500;
    source.counter = start;
    source.tickCount = startTick;
    FrameClock clock(source);
    float sceneTime = 0.0f;
    clock.Advance(sceneTime);
    for (int64_t k = 1; k <= run.frames; ++k) {
      source.counter = start + k * 60 * kAcpiFrequency / run.frames;
      source.tickCount = static_cast<uint32_t>(startTick + k * 60000 / run.frames);
      clock.Advance(sceneTime);
    }
    // Within the tick count's millisecond.
    EXPECT_NEAR(sceneTime, 60.0, 1e-3);
  }
}

#ifndef _WIN32
// The process-wide clock runs on the platform's own source; natively that is
// CLOCK_MONOTONIC, under Windows the performance counter (the end-to-end
// picture tests see it turn).

// CLOCK_MONOTONIC in seconds: the native platform's time source.
double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec * int64_t{1000000000} + now.tv_nsec) /
         1e9;
}

TEST(ProcessClock, ClockSecondsAndSceneTimeRunOnThePlatformTimeSource) {
  EXPECT_EQ(SceneTime, 0.0f);

  const double before = MonotonicSeconds();
  const double seconds = ClockSeconds();
  AdvanceSceneTime();
  AdvanceSceneTime();
  const double after = MonotonicSeconds();

  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, after);

  // Two frames add the time between the first and the last of their readings,
  // give or take the float rounding of two previous readings, each at most
  // half the spacing of floats at the current time.
  const float now = static_cast<float>(after);
  const double halfSpacing =
      (std::nextafter(now, std::numeric_limits<float>::infinity()) - now) / 2.0;
  EXPECT_GE(SceneTime, -2.0 * halfSpacing - 1e-6);
  EXPECT_LE(SceneTime, after - before + 2.0 * halfSpacing + 1e-6);
}

#endif  // _WIN32

}  // namespace
