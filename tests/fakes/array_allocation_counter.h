// Array allocation counter: replaces the program's array operator new[] and
// delete[] so that a test can see how many bytes of arrays are held at a
// moment and the most that were held at once since it last asked. Linking
// array_allocation_counter.cpp into a test program is all it takes; single
// threaded use only.
#pragma once

#include <cstddef>

namespace array_allocation {

// Bytes of arrays currently allocated with new[] and not yet freed.
std::size_t LiveBytes();

// The highest LiveBytes() since the last ResetPeak().
std::size_t PeakBytes();
void ResetPeak();

}  // namespace array_allocation
