// operator new replaced program-wide; a call counts when its return address
// lies in the program's own text, between the linker's __executable_start
// and etext.
#include "own_code_allocations.h"

#include <cstdint>
#include <cstdlib>
#include <new>

extern "C" {
// Only the addresses of these two symbols mean anything; no object is stored there to read.
extern const char __executable_start;
extern const char etext;
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* block, std::size_t size);
}

namespace {

// Per thread, so counting needs no lock.
thread_local std::size_t allocations = 0;

bool FromOwnText(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  return at >= reinterpret_cast<std::uintptr_t>(&__executable_start) &&
         at < reinterpret_cast<std::uintptr_t>(&etext);
}

void* Allocate(std::size_t size, const void* caller) {
  if (FromOwnText(caller)) {
    ++allocations;
  }
  // Calling __real_malloc bypasses __wrap_malloc, which would count the same new again. A size of
  // 0 becomes 1, since malloc(0) may return null and would end in bad_alloc.
  void* memory = __real_malloc(size == 0 ? 1 : size);
  if (memory == nullptr) {
    throw std::bad_alloc();
  }
  return memory;
}

}  // namespace

namespace own_code_allocations {

std::size_t Count() { return allocations; }

}  // namespace own_code_allocations

extern "C" {
// No address check here: --wrap redirects only references from the objects being linked. Failed
// calls count too.
void* __wrap_malloc(std::size_t size) {
  ++allocations;
  return __real_malloc(size);
}
void* __wrap_calloc(std::size_t count, std::size_t size) {
  ++allocations;
  return __real_calloc(count, size);
}
// Counts every call, even one that resizes in place.
void* __wrap_realloc(void* block, std::size_t size) {
  ++allocations;
  return __real_realloc(block, size);
}
}

// The return address is read here, because inside Allocate it could point into this operator and
// count every caller.
void* operator new(std::size_t size) {
  return Allocate(size, __builtin_return_address(0));
}
void* operator new[](std::size_t size) {
  return Allocate(size, __builtin_return_address(0));
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
