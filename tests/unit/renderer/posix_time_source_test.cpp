// The native time source: one monotonic clock read as nanoseconds (the
// counter) and as milliseconds wrapped to 32 bits (the tick count).
#include <gtest/gtest.h>

#include <cstdint>

#include "core/frame_clock.h"

namespace {

TEST(PosixTimeSource, CounterInNanosecondsAndTickCountInMillisecondsOfOneClock) {
  TimeSource& source = PlatformTimeSource();
  int64_t frequency = 0;
  ASSERT_TRUE(source.CounterFrequency(&frequency));
  EXPECT_EQ(frequency, 1000000000);

  const int64_t before = source.CounterValue();
  const uint32_t tick = source.TickCountMs();
  const int64_t after = source.CounterValue();
  ASSERT_LE(before, after);

  // The tick count read between the two counter readings lies between their
  // millisecond values (counted modulo 2^32, as the tick count wraps).
  const uint32_t beforeMs = static_cast<uint32_t>(before / 1000000);
  const uint32_t afterMs = static_cast<uint32_t>(after / 1000000);
  EXPECT_LE(static_cast<uint32_t>(tick - beforeMs),
            static_cast<uint32_t>(afterMs - beforeMs));
}

}  // namespace
