// StubTimeSource: answers from its fields and counts the readings.
#include "stub_time_source.h"

bool StubTimeSource::CounterFrequency(int64_t* value) {
  ++frequencyQueries;
  if (!hasCounter) {
    return false;
  }
  *value = frequency;
  return true;
}

int64_t StubTimeSource::CounterValue() {
  ++counterReads;
  const int64_t value = counter;
  counter += counterStepPerRead;
  return value;
}

uint32_t StubTimeSource::TickCountMs() {
  ++tickReads;
  return tickCount;
}
