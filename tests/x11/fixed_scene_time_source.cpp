// A test-only PlatformTimeSource for the program nocteva_fixed_time: the
// frame clock's first reading is 0 and every later one is the number of
// seconds in NOCTEVA_TEST_SCENE_TIME, so the first frame advances SceneTime
// to that time and no frame after it moves it on. Every frame then shows the
// picture of that one time. Linked in place of posix_time_source.cpp: the
// program defines PlatformTimeSource itself, so the linker never takes the
// library's.
#include <cstdint>
#include <cstdlib>

#include "core/frame_clock.h"

namespace {

class FixedSceneTimeSource final : public TimeSource {
 public:
  FixedSceneTimeSource() {
    const char* text = std::getenv("NOCTEVA_TEST_SCENE_TIME");
    const double seconds = text != nullptr ? std::atof(text) : 0.0;
    ticks_ = static_cast<int64_t>(seconds * 1000000.0);
  }
  bool CounterFrequency(int64_t* frequency) override {
    *frequency = 1000000;
    return true;
  }
  int64_t CounterValue() override {
    if (firstRead_) {
      firstRead_ = false;
      return 0;
    }
    return ticks_;
  }
  uint32_t TickCountMs() override {
    return static_cast<uint32_t>(ticks_ / 1000);
  }

 private:
  bool firstRead_ = true;
  int64_t ticks_ = 0;
};

}  // namespace

TimeSource& PlatformTimeSource() {
  static FixedSceneTimeSource source;
  return source;
}
