// The button's state machine and release rule, driven as event sequences:
// the state it ends in, the looks it painted (picture and gradient
// direction) and how often Click was raised.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "controls/command.h"
#include "recording_surface.h"

namespace {

// Replays short event lists on a button whose two constructor arguments are the same recording
// surface, then compares the final state, the looks painted and the clicks raised. Apply turns one
// event into one call on the button; tick events first place the pointer on the surface, where it
// stays until another tick event moves it. The table of sequences runs through one parameterised
// test, and the tests after it cover the leave watch, the gradient direction and Initialize. Tests
// that prepare a button first clear the recorded paints before comparing looks.
enum class Ev {
  Focus, Blur, Move, LeftDown, LeftUp, RightDown, RightUp, MiddleUp,
  TickOver,       // leave watch, pointer over the button's own window
  TickOff,        // pointer over another window
  TickContainer,  // pointer over the container's window
  Disable, Enable,
};

struct Sequence {
  const char* name;
  // When false, the button starts disabled and in Unset, and ignores focus, mouse and ticks until
  // an Enable event.
  bool initialise;  // read Enabled and call Initialize first, as the dialog does
  std::vector<Ev> events;
  ButtonState state;
  // An entry is the picture's name, then the colour at the top of the gradient: "Normal/white" is
  // the normal frame over a gradient that starts white.
  std::vector<std::string> looks;  // painted after the set-up
  int clicks;
};

// The case's name, where GoogleTest would print the object's bytes (which
// change at every link) in the test list and in failures.
void PrintTo(const Sequence& sequence, std::ostream* os) { *os << sequence.name; }

// The switch has a case for each event and no default, so a new event needs its own case here or
// it would do nothing. The window under the pointer is set before the tick because the tick is
// what looks at it.
void Apply(Command& button, RecordingSurface& surface, Ev event) {
  switch (event) {
    case Ev::Focus: button.OnGotFocus(); break;
    case Ev::Blur: button.OnLostFocus(); break;
    case Ev::Move: button.OnMouseMove(0); break;
    case Ev::LeftDown: button.OnMouseDown(kLeftButton); break;
    case Ev::LeftUp: button.OnMouseUp(kLeftButton); break;
    case Ev::RightDown: button.OnMouseDown(kRightButton); break;
    case Ev::RightUp: button.OnMouseUp(kRightButton); break;
    case Ev::MiddleUp: button.OnMouseUp(kMiddleButton); break;
    case Ev::TickOver:
      surface.windowUnderPointer = RecordingSurface::kOwnWindow;
      button.OnTimerTick();
      break;
    case Ev::TickOff:
      surface.windowUnderPointer = RecordingSurface::kOtherWindow;
      button.OnTimerTick();
      break;
    case Ev::TickContainer:
      surface.windowUnderPointer = RecordingSurface::kContainerWindow;
      button.OnTimerTick();
      break;
    case Ev::Disable: button.SetEnabled(false); break;
    case Ev::Enable: button.SetEnabled(true); break;
  }
}

// Adds nothing of its own; it carries the Sequence to the test body.
class CommandSequence : public ::testing::TestWithParam<Sequence> {};

TEST_P(CommandSequence, EndsInStateWithLooksAndClicks) {
  const Sequence& sequence = GetParam();
  RecordingSurface surface;
  Command button(surface, surface);
  int clicks = 0;
  // The handler counts through a reference, so clicks is declared outside it and read after the
  // last event.
  button.SetClickHandler([&] { ++clicks; });
  if (sequence.initialise) {
    button.Enabled();
    button.Initialize();
  }
  // The set-up may have painted a normal look, which the expected lists do not include.
  surface.paints.clear();
  for (Ev event : sequence.events) Apply(button, surface, event);
  // Compared as text, so a failure names the two states.
  EXPECT_EQ(ButtonStateName(button.State()), std::string(ButtonStateName(sequence.state)));
  EXPECT_EQ(surface.Looks(), sequence.looks);
  EXPECT_EQ(clicks, sequence.clicks);
}

// A left press on a button takes the focus first, then the press arrives.
const std::vector<Ev> kPressOver = {Ev::Move, Ev::Focus, Ev::LeftDown};

// Takes the first list by value and appends to that copy, so the shared kPressOver stays as it is.
// Then(kPressOver, {Ev::LeftUp}) gives Move, Focus, LeftDown, LeftUp.
std::vector<Ev> Then(std::vector<Ev> first, const std::vector<Ev>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// In the first case Move paints the highlight, Focus and LeftDown each paint Pressed, and LeftUp
// paints HighLightSelect and clicks. In the second, TickOff during the press drops the button to
// Focused; the Move and TickOver that follow paint nothing while the press lasts, and the release
// raises no click. In the third the release comes before the Move, so hovering shows again. Only a
// tick notices the pointer leaving, which is why the fourth case still clicks. The names become
// test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Sequences, CommandSequence,
    ::testing::Values(
        Sequence{"PressAndReleaseOverHoveredButtonClicksOnce", true, Then(kPressOver, {Ev::LeftUp}),
                 ButtonState::FocusedHover,
                 {"HighLight/lavender", "Pressed/lavender", "Pressed/lavender",
                  "HighLightSelect/lavender"},
                 1},
        Sequence{"DraggedOffForATickCancels", true,
                 Then(kPressOver, {Ev::TickOff, Ev::Move, Ev::TickOver, Ev::LeftUp}),
                 ButtonState::Focused,
                 {"HighLight/lavender", "Pressed/lavender", "Pressed/lavender", "Selected/white"},
                 0},
        Sequence{"AfterACancelTheNextMoveShowsHighLightSelect", true,
                 Then(kPressOver, {Ev::TickOff, Ev::LeftUp, Ev::Move}), ButtonState::FocusedHover,
                 {"HighLight/lavender", "Pressed/lavender", "Pressed/lavender", "Selected/white",
                  "HighLightSelect/white"},
                 0},
        Sequence{"OffForLessThanATickStillClicks", true,
                 Then(kPressOver, {Ev::Move, Ev::Move, Ev::TickOver, Ev::LeftUp}),
                 ButtonState::FocusedHover,
                 {"HighLight/lavender", "Pressed/lavender", "Pressed/lavender",
                  "HighLightSelect/lavender"},
                 1},
        Sequence{"RightButtonReleaseClicksWithoutPressedLook", true,
                 {Ev::Move, Ev::RightDown, Ev::RightUp}, ButtonState::Hover,
                 {"HighLight/lavender"}, 1},
        Sequence{"MiddleButtonReleaseClicksToo", true, {Ev::Move, Ev::MiddleUp},
                 ButtonState::Hover, {"HighLight/lavender"}, 1},
        Sequence{"LeftReleaseInHoverPaintsNormalAndClicks", true,
                 {Ev::Move, Ev::LeftDown, Ev::LeftUp}, ButtonState::Hover,
                 {"HighLight/lavender", "Pressed/lavender", "Normal/lavender"}, 1},
        Sequence{"ReleaseWhileFocusedAwayRaisesNothing", true,
                 {Ev::Focus, Ev::LeftUp, Ev::RightUp}, ButtonState::Focused,
                 {"Selected/white"}, 0},
        Sequence{"DisabledIgnoresFocusMouseAndTicks", true,
                 {Ev::Move, Ev::Disable, Ev::Focus, Ev::Blur, Ev::Move, Ev::LeftDown,
                  Ev::LeftUp, Ev::RightUp, Ev::TickOff},
                 ButtonState::Hover, {"HighLight/lavender", "Disable/lavender"}, 0},
        Sequence{"EnabledAgainShowsNormalWhateverTheState", true,
                 {Ev::Move, Ev::Disable, Ev::Enable}, ButtonState::Hover,
                 {"HighLight/lavender", "Disable/lavender", "Normal/lavender"}, 0},
        Sequence{"KeyboardFocusInHoverShowsPressedUntilTheWatchSeesItLeave", true,
                 {Ev::Move, Ev::Focus, Ev::TickOver, Ev::TickOver, Ev::TickOff},
                 ButtonState::Focused,
                 {"HighLight/lavender", "Pressed/lavender", "Selected/white"}, 0},
        Sequence{"PointerArrivingOverFocusedButtonShowsAmberOverWhite", true,
                 {Ev::Focus, Ev::Move}, ButtonState::FocusedHover,
                 {"Selected/white", "HighLightSelect/white"}, 0},
        Sequence{"LeavingInHoverGoesIdle", true, {Ev::Move, Ev::TickOff, Ev::TickOff},
                 ButtonState::Idle, {"HighLight/lavender", "Normal/white"}, 0},
        Sequence{"PointerOverTheContainerCountsAsLeaving", true, {Ev::Move, Ev::TickContainer},
                 ButtonState::Idle, {"HighLight/lavender", "Normal/white"}, 0},
        Sequence{"FocusLostGoesIdleOnceOnly", true, {Ev::Focus, Ev::Blur, Ev::Blur},
                 ButtonState::Idle, {"Selected/white", "Normal/white"}, 0},
        Sequence{"UnsetShowsNoHoverAndStillClicks", false,
                 {Ev::Enable, Ev::Move, Ev::TickOff, Ev::LeftUp}, ButtonState::Unset,
                 {"Normal/white"}, 1},
        Sequence{"UnsetTakesFocus", false, {Ev::Enable, Ev::Focus, Ev::Move},
                 ButtonState::FocusedHover, {"Normal/white", "Selected/white",
                                             "HighLightSelect/white"},
                 0},
        Sequence{"NeverEnabledIgnoresEverything", false, {Ev::Focus, Ev::Move, Ev::LeftUp},
                 ButtonState::Unset, {}, 0}),
    [](const ::testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

// The leave watch when the platform cannot answer: both count as off.
TEST(CommandLeaveWatch, UnreadablePointerOrContainerCountsAsLeaving) {
  // The first pass makes the pointer unreadable, the second makes the container unknown.
  for (int failing = 0; failing < 2; ++failing) {
    RecordingSurface surface;
    Command button(surface, surface);
    button.Enabled();
    button.Initialize();
    button.OnMouseMove(0);
    // The pointer is over the button itself, which would normally keep it in Hover, so ending in
    // Idle can only come from the failed query.
    surface.windowUnderPointer = RecordingSurface::kOwnWindow;
    (failing == 0 ? surface.pointerReadable : surface.containerKnown) = false;
    button.OnTimerTick();
    EXPECT_EQ(button.State(), ButtonState::Idle) << failing;
  }
}

// The gradient direction each state paints with, seen through
// RestoreNormalLook (which never changes the state).
TEST(CommandGradient, DirectionFollowsTheStateAtPaintTime) {
  // The direction also depends on how a state was reached. FocusedHover is white on top when the
  // focus came first and lavender when the hover came first, because taking the focus keeps the
  // hover's direction. Leaving from there turns it white again, as the last row shows.
  struct Case {
    const char* name;
    std::vector<Ev> events;
    bool lavenderTop;
  } cases[] = {
      {"Idle", {}, false},
      {"Hover", {Ev::Move}, true},
      {"Focused", {Ev::Focus}, false},
      {"FocusedHoverFromFocused", {Ev::Focus, Ev::Move}, false},
      {"FocusedHoverFromHover", {Ev::Move, Ev::Focus}, true},
      {"FocusedAfterLeavingFromHover", {Ev::Move, Ev::Focus, Ev::TickOff}, false},
  };
  for (const Case& c : cases) {
    RecordingSurface surface;
    Command button(surface, surface);
    button.Enabled();
    button.Initialize();
    for (Ev event : c.events) Apply(button, surface, event);
    const ButtonState before = button.State();
    // The events have painted looks of their own; after this, the single paint left belongs to
    // RestoreNormalLook.
    surface.paints.clear();
    button.RestoreNormalLook();
    // Stops the test here if nothing was painted, since the next lines index the first paint.
    ASSERT_EQ(surface.paints.size(), 1u) << c.name;
    EXPECT_EQ(surface.paints[0].picture, StatePicture::Normal) << c.name;
    EXPECT_EQ(surface.paints[0].lavenderTop, c.lavenderTop) << c.name;
    EXPECT_EQ(button.State(), before) << c.name;
  }
}

TEST(CommandGradient, NewInstanceIsWhiteOnTopAndKeepsItInUnset) {
  RecordingSurface surface;
  Command button(surface, surface);
  EXPECT_FALSE(button.InvertGradient());
  // Enabling paints without Initialize having run, so this look is painted while the state is
  // still Unset.
  button.SetEnabled(true);
  ASSERT_EQ(surface.paints.size(), 1u);
  EXPECT_FALSE(surface.paints[0].lavenderTop);
}

// A gradient that cannot be drawn ends there: the frame is still drawn and
// the face presented once, without the gradient's own present.
TEST(CommandGradient, FailingGradientStillDrawsTheFrame) {
  for (bool works : {true, false}) {
    RecordingSurface surface;
    // Set before SetEnabled, which is the call that paints.
    surface.gradientWorks = works;
    Command button(surface, surface);
    button.SetEnabled(true);
    ASSERT_EQ(surface.paints.size(), 1u);
    // The frame's eight pieces are recorded whether or not the gradient could be drawn.
    EXPECT_EQ(surface.paints[0].destinations.size(), 8u) << works;
    EXPECT_EQ(surface.paints[0].gradientPresented, works);
    // A working gradient presents once itself and the finished face is presented once more, making
    // 2; a failing one leaves just the latter. Both outcomes are recorded as a single paint.
    EXPECT_EQ(surface.presents, works ? 2 : 1);
  }
}

// Initialize moves the button from Unset to Idle but does not enable it. That takes a read of
// Enabled or a call to SetEnabled(true), so code that calls Initialize alone has a button that
// ignores input.
TEST(CommandInitialize, StartsTheLeaveWatchAndPaintsNothing) {
  RecordingSurface surface;
  Command button(surface, surface);
  // Checked first to show that constructing the button does not start the timer.
  EXPECT_FALSE(surface.timerEnabled);
  button.Initialize();
  EXPECT_EQ(button.State(), ButtonState::Idle);
  EXPECT_TRUE(surface.timerEnabled);
  EXPECT_EQ(surface.timerInterval, 100u);
  EXPECT_TRUE(surface.paints.empty());
  EXPECT_FALSE(button.EnabledField());
}

}  // namespace
