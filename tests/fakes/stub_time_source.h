// StubTimeSource: a time source whose counter, frequency and tick count the
// test sets by hand, and which counts how often each clock is read.
#pragma once

#include <cstdint>

#include "core/frame_clock.h"

class StubTimeSource final : public TimeSource {
 public:
  bool hasCounter = true;
  int64_t frequency = 0;
  int64_t counter = 0;
  // Added to the counter after every CounterValue() call, so that two
  // readings in a row are that many ticks apart.
  int64_t counterStepPerRead = 0;
  uint32_t tickCount = 0;

  int frequencyQueries = 0;
  int counterReads = 0;
  int tickReads = 0;

  bool CounterFrequency(int64_t* value) override;
  int64_t CounterValue() override;
  uint32_t TickCountMs() override;
};
