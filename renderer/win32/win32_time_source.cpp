// The Windows time source: the kernel's performance counter and its
// frequency, and the millisecond tick count since the system started.
#include <windows.h>

#include "core/frame_clock.h"

namespace {

class Win32TimeSource final : public TimeSource {
 public:
  bool CounterFrequency(int64_t* frequency) override {
    LARGE_INTEGER value;
    if (!QueryPerformanceFrequency(&value)) {
      return false;
    }
    *frequency = value.QuadPart;
    return true;
  }
  int64_t CounterValue() override {
    LARGE_INTEGER value;
    QueryPerformanceCounter(&value);
    return value.QuadPart;
  }
  uint32_t TickCountMs() override { return GetTickCount(); }
};

}  // namespace

TimeSource& PlatformTimeSource() {
  static Win32TimeSource source;
  return source;
}
