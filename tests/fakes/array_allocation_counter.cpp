// Replacement array new[] / delete[] that keep a running total of the bytes
// held. Each block carries its size in a header just before the memory handed
// out; the header is as large as the strictest fundamental alignment, so the
// memory returned keeps malloc's alignment.
#include "array_allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kHeader = alignof(std::max_align_t);

struct Totals {
  std::size_t live = 0;
  std::size_t peak = 0;
};

Totals totals;

void* AllocateCounted(std::size_t size) {
  void* block = std::malloc(kHeader + (size == 0 ? 1 : size));
  if (block == nullptr) {
    return nullptr;
  }
  *static_cast<std::size_t*>(block) = size;
  totals.live += size;
  if (totals.live > totals.peak) {
    totals.peak = totals.live;
  }
  return static_cast<char*>(block) + kHeader;
}

void FreeCounted(void* memory) {
  if (memory == nullptr) {
    return;
  }
  void* block = static_cast<char*>(memory) - kHeader;
  totals.live -= *static_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace

namespace array_allocation {

std::size_t LiveBytes() { return totals.live; }
std::size_t PeakBytes() { return totals.peak; }
void ResetPeak() { totals.peak = totals.live; }

}  // namespace array_allocation

void* operator new[](std::size_t size) {
  void* memory = AllocateCounted(size);
  if (memory == nullptr) {
    throw std::bad_alloc();
  }
  return memory;
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateCounted(size);
}

void operator delete[](void* memory) noexcept { FreeCounted(memory); }

void operator delete[](void* memory, std::size_t) noexcept {
  FreeCounted(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  FreeCounted(memory);
}
