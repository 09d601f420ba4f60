// The choice of monitors that get a black cover, from the monitors'
// rectangles and the renderer's window: full screen, the window's own
// monitor never does, every other one does, once; windowed, every monitor
// does, the window's own too.
#include "core/monitor_covers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

void PrintTo(const ScreenRect& r, std::ostream* out) {
  *out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom
       << ")";
}

namespace {

using Rects = std::vector<ScreenRect>;

// Two monitors side by side, the primary full-screen at 1024 x 768, as after
// the renderer's mode change, and the two of the test display.
const ScreenRect kPrimary{0, 0, 1024, 768};
const ScreenRect kRight{1024, 0, 2304, 1024};
const ScreenRect kBigPrimary{0, 0, 1280, 1024};
const ScreenRect kSecond{1280, 0, 2304, 768};
const ScreenRect kLeft{-1600, -200, 0, 1000};
// 65536 x 65536 pixels, 2^32, which 32 bits would count as none, and a
// small monitor beside it.
const ScreenRect kHuge{0, 0, 65536, 65536};
const ScreenRect kBesideHuge{65536, 0, 66536, 1000};

constexpr RendererWindowKind kFull = RendererWindowKind::kFullScreen;
constexpr RendererWindowKind kWindowed = RendererWindowKind::kWindowed;
// The windowed fallback's window, centred on the 1280 x 1024 primary.
const ScreenRect kCentred{128, 128, 1152, 896};

struct CoverCase {
  const char* name;
  Rects monitors;
  ScreenRect window;
  RendererWindowKind kind;
  Rects covered;
};

void PrintTo(const CoverCase& c, std::ostream* out) { *out << c.name; }

class CoverChoice : public testing::TestWithParam<CoverCase> {};

TEST_P(CoverChoice, CoversEveryMonitorButAFullScreenWindowsOwn) {
  const CoverCase& c = GetParam();
  EXPECT_EQ(MonitorsToCover(c.monitors, c.window, c.kind), c.covered);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CoverChoice,
    testing::Values(
        CoverCase{"OneMonitorFullScreen", {kPrimary}, kPrimary, kFull, {}},
        CoverCase{"NoMonitors", {}, kPrimary, kFull, {}},
        CoverCase{"FullScreenBesideASecond", {kPrimary, kRight}, kPrimary, kFull,
                  {kRight}},
        // Windowed, the desktop around the window is covered too.
        CoverCase{"OneMonitorWindowed", {kBigPrimary}, kCentred, kWindowed,
                  {kBigPrimary}},
        CoverCase{"WindowedOnThePrimary", {kBigPrimary, kSecond}, kCentred,
                  kWindowed, {kBigPrimary, kSecond}},
        CoverCase{"WindowedPrimaryListedSecond", {kSecond, kBigPrimary},
                  kCentred, kWindowed, {kSecond, kBigPrimary}},
        CoverCase{"WindowedBesideAMirror", {kBigPrimary, kBigPrimary, kSecond},
                  kCentred, kWindowed, {kBigPrimary, kSecond}},
        CoverCase{"WindowedOnNoMonitor", {kBigPrimary}, {5000, 5000, 6024, 5768},
                  kWindowed, {kBigPrimary}},
        // Full screen on another monitor than the first: that one is left.
        CoverCase{"FullScreenOnTheSecondMonitor", {kBigPrimary, kSecond},
                  kSecond, kFull, {kBigPrimary}},
        // Spilling over an edge: the monitor with the larger part keeps the
        // window, the other is covered (the cover stays below the window).
        CoverCase{"MostlyOnTheSecond", {kBigPrimary, kSecond},
                  {1000, 0, 2024, 768}, kFull, {kBigPrimary}},
        CoverCase{"MostlyOnThePrimary", {kBigPrimary, kSecond},
                  {600, 0, 1624, 768}, kFull, {kSecond}},
        CoverCase{"EqualPartsFirstMonitorKeepsIt", {kBigPrimary, kSecond},
                  {768, 0, 1792, 768}, kFull, {kSecond}},
        CoverCase{"ThreeMonitorsOneLeftOfThePrimary", {kLeft, kPrimary, kRight},
                  kPrimary, kFull, {kLeft, kRight}},
        CoverCase{"WindowOnNoMonitorCoversThemAll", {kBigPrimary, kSecond},
                  {5000, 5000, 6024, 5768}, kFull, {kBigPrimary, kSecond}},
        CoverCase{"TouchingEdgesAreNotShared", {kPrimary, kRight},
                  {1024, 0, 2048, 768}, kFull, {kPrimary}},
        CoverCase{"MirrorOfTheWindowsMonitorIsLeftAlone",
                  {kPrimary, kPrimary, kRight}, kPrimary, kFull, {kRight}},
        CoverCase{"TheSameRectangleIsCoveredOnce", {kPrimary, kRight, kRight},
                  kPrimary, kFull, {kRight}},
        CoverCase{"EmptyMonitorsAreSkipped",
                  {kPrimary, {1024, 0, 1024, 768}, {0, 768, 800, 768}}, kPrimary,
                  kFull, {}},
        CoverCase{"EmptyMonitorsAreSkippedWindowed",
                  {kBigPrimary, {1280, 0, 1280, 768}}, kCentred, kWindowed,
                  {kBigPrimary}},
        // The shared area of the huge monitor does not overflow: the larger
        // part still wins.
        CoverCase{"CountsLargeSharedAreasWithoutOverflow", {kBesideHuge, kHuge},
                  {0, 0, 66536, 65536}, kFull, {kBesideHuge}}),
    [](const testing::TestParamInfo<CoverCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
