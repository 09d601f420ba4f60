// Form timers over SetTimer: ticks come through the form's messages on this
// thread while enabled, none while disabled or at interval 0, each timer to
// its own handler; a handler may switch its own timer off.
#include <windows.h>

#include <gtest/gtest.h>

#include "message_pump.h"
#include "runtime/win32_form.h"
#include "runtime/win32_timer.h"

namespace {

class FormTimer : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so every timer below gets a form whose
  // Create() succeeded.
  void SetUp() override { ASSERT_TRUE(form_.Create()); }
  // As a fixture member the form outlives the timers, which are locals of the test bodies.
  Form form_{FormOptions{}};
};

TEST_F(FormTimer, StartsStoppedAndKeepsItsProperties) {
  Win32Timer timer(form_, [] {});
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 0u);
  timer.SetInterval(500);
  timer.SetEnabled(true);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 500u);
}

TEST_F(FormTimer, EnabledTimerTicksOnThisThread) {
  int ticks = 0;
  const DWORD thread = GetCurrentThreadId();
  bool sameThread = true;
  Win32Timer timer(form_, [&] {
    ++ticks;
    // Once false it stays false, so a single tick on another thread fails the test even if later
    // ticks come on this one.
    sameThread = sameThread && GetCurrentThreadId() == thread;
  });
  timer.SetInterval(20);
  timer.SetEnabled(true);
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }, 5000));
  EXPECT_TRUE(sameThread);
}

TEST_F(FormTimer, NoTicksWhileDisabledOrAtIntervalZero) {
  int ticks = 0;
  // Both timers add to one counter, so a single check for 0 covers both: this one has an interval
  // but is never enabled, the other is enabled with its interval still 0.
  Win32Timer disabled(form_, [&] { ++ticks; });
  disabled.SetInterval(10);
  Win32Timer zero(form_, [&] { ++ticks; });
  zero.SetEnabled(true);
  PumpFor(150);
  EXPECT_EQ(ticks, 0);
}

TEST_F(FormTimer, DisablingStopsTheTicks) {
  int ticks = 0;
  Win32Timer timer(form_, [&] { ++ticks; });
  timer.SetInterval(10);
  timer.SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return ticks >= 1; }, 5000));
  timer.SetEnabled(false);
  // Read after disabling with no pumping in between, so a tick still delivered from here on shows
  // as a difference.
  const int seen = ticks;
  PumpFor(150);
  EXPECT_EQ(ticks, seen);
}

TEST_F(FormTimer, HandlerThatSwitchesItsTimerOffGetsOneTick) {
  int ticks = 0;
  Win32Timer* self = nullptr;
  Win32Timer timer(form_, [&] {
    ++ticks;
    self->SetEnabled(false);
  });
  // Set before the timer is enabled, so the handler never runs with self null.
  self = &timer;
  timer.SetInterval(10);
  timer.SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return ticks >= 1; }, 5000));
  PumpFor(150);
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(timer.Enabled());
}

TEST_F(FormTimer, TwoTimersOnOneFormTickToTheirOwnHandlers) {
  int fast = 0, slow = 0;
  Win32Timer first(form_, [&] { ++fast; });
  Win32Timer second(form_, [&] { ++slow; });
  first.SetInterval(10);
  second.SetInterval(10);
  first.SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return fast >= 2; }, 5000));
  // The second timer has its interval but is not enabled yet; a count here would mean the first
  // one's ticks reached the wrong handler.
  EXPECT_EQ(slow, 0);
  second.SetEnabled(true);
  // Switched off while the second is running: this must stop fast and leave slow counting.
  first.SetEnabled(false);
  const int fastSeen = fast;
  ASSERT_TRUE(PumpUntil([&] { return slow >= 2; }, 5000));
  EXPECT_EQ(fast, fastSeen);
}

TEST_F(FormTimer, DestroyedTimerTicksNoMore) {
  int ticks = 0;
  {
    // Goes out of scope still enabled, so destruction alone has to end the ticks; the counter
    // lives outside the block to catch a late one.
    Win32Timer timer(form_, [&] { ++ticks; });
    timer.SetInterval(10);
    timer.SetEnabled(true);
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 1; }, 5000));
  }
  const int seen = ticks;
  PumpFor(150);
  EXPECT_EQ(ticks, seen);
}

}  // namespace
