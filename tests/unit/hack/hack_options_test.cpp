// The hack's command line and its frame-rate text: platform-free, no X.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "x11/fps_counter.h"
#include "x11/hack_options.h"

namespace {

struct Parsed {
  bool ok;
  HackOptions options;
  std::string error;
};

// Puts the program name in front, as in a real command line, because the parser takes its options
// from the second entry on. It starts from default options, so what a row does not set shows the
// defaults. The vector is a copy that dies here; a display name stays readable because the rows
// use string literals.
Parsed Parse(std::vector<const char*> arguments, const char* environment) {
  arguments.insert(arguments.begin(), "nocteva");
  Parsed parsed{false, HackOptions(), std::string()};
  parsed.ok =
      ParseHackOptions(static_cast<int>(arguments.size()), arguments.data(),
                       environment, &parsed.options, &parsed.error);
  return parsed;
}

// One accepted command line and what it has to give. A null environment stands for an unset
// variable; display and help come last with defaults so that rows without them can stay short.
struct GoodCase {
  std::vector<const char*> arguments;
  const char* environment;
  HackTarget target;
  uint32_t windowId;
  int32_t delay;
  bool fps;
  const char* display = nullptr;
  bool help = false;
};

TEST(HackOptions, ReadsEveryOptionWithOneOrTwoDashes) {
  // With no options the target is the hack's own window and the delay 20000 microseconds. Ids are
  // 32 bits wide, so 0xFFFFFFFF is the largest; 10000000 is the longest delay accepted. 6291464 is
  // 0x600008 in decimal. After --window-id 9 and --root the id stays 9 in the options, though the
  // target is now the root.
  const GoodCase cases[] = {
      {{}, nullptr, HackTarget::kOwnWindow, 0, 20000, false},
      {{"--root"}, nullptr, HackTarget::kRoot, 0, 20000, false},
      {{"-root"}, nullptr, HackTarget::kRoot, 0, 20000, false},
      {{"--window-id", "4194311"},
       nullptr,
       HackTarget::kWindowId,
       4194311,
       20000,
       false},
      {{"-window-id", "0x400007"},
       nullptr,
       HackTarget::kWindowId,
       0x400007,
       20000,
       false},
      {{"--window-id", "0XfFfFfFfF"},
       nullptr,
       HackTarget::kWindowId,
       0xFFFFFFFF,
       20000,
       false},
      {{"--delay", "0"}, nullptr, HackTarget::kOwnWindow, 0, 0, false},
      {{"-delay", "10000000", "-fps"},
       nullptr,
       HackTarget::kOwnWindow,
       0,
       10000000,
       true},
      {{"--fps", "--delay", "5"}, nullptr, HackTarget::kOwnWindow, 0, 5, true},
      // The daemon's own window wins over --root and --window-id, in either
      // spelling of its value.
      {{"--root"}, "0x600008", HackTarget::kWindowId, 0x600008, 20000, false},
      {{"--window-id", "7"},
       "6291464",
       HackTarget::kWindowId,
       6291464,
       20000,
       false},
      {{}, "0x600008", HackTarget::kWindowId, 0x600008, 20000, false},
      // An empty variable is as good as none.
      {{"--root"}, "", HackTarget::kRoot, 0, 20000, false},
      // The last of two choices stands.
      {{"--window-id", "9", "--root"},
       nullptr,
       HackTarget::kRoot,
       9,
       20000,
       false},
      {{"--delay", "1", "--delay", "2"},
       nullptr,
       HackTarget::kOwnWindow,
       0,
       2,
       false},
      // Its own window, asked for, wins over what came before it.
      {{"-window"}, nullptr, HackTarget::kOwnWindow, 0, 20000, false},
      {{"--root", "--window"}, nullptr, HackTarget::kOwnWindow, 0, 20000, false},
      {{"--window", "--window-id", "5"},
       nullptr,
       HackTarget::kWindowId,
       5,
       20000,
       false},
      {{"--window"}, "0x600008", HackTarget::kWindowId, 0x600008, 20000, false},
      // The display, as every X program takes it.
      {{"-display", ":3", "--root"},
       nullptr,
       HackTarget::kRoot,
       0,
       20000,
       false,
       ":3"},
      {{"--display", "host:0.1", "--display", "other:1"},
       nullptr,
       HackTarget::kOwnWindow,
       0,
       20000,
       false,
       "other:1"},
      // --help ends the reading: neither a bad option nor a bad daemon's
      // window after it counts.
      {{"--help"}, nullptr, HackTarget::kOwnWindow, 0, 20000, false, nullptr, true},
      {{"-help"}, nullptr, HackTarget::kOwnWindow, 0, 20000, false, nullptr, true},
      {{"--fps", "-help", "--bogus"},
       "window",
       HackTarget::kOwnWindow,
       0,
       20000,
       true,
       nullptr,
       true},
  };
  for (const GoodCase& c : cases) {
    std::string line;
    for (const char* a : c.arguments) {
      line += std::string(a) + " ";
    }
    // The variable may be null, and a null pointer must not be appended to a std::string, so it is
    // named as unset instead.
    SCOPED_TRACE("arguments: " + line +
                 "env: " + (c.environment ? c.environment : "(unset)"));
    const Parsed parsed = Parse(c.arguments, c.environment);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.options.target, c.target);
    // The id is compared where the target uses it or the row names one, as with the 9 that stays
    // behind --root; in the other rows it has no meaning.
    if (c.target == HackTarget::kWindowId || c.windowId != 0) {
      EXPECT_EQ(parsed.options.windowId, c.windowId);
    }
    EXPECT_EQ(parsed.options.delayMicroseconds, c.delay);
    EXPECT_EQ(parsed.options.showFps, c.fps);
    // Compares the text and not the addresses, and takes null as equal to null alone, which is how
    // a row without a display is checked.
    EXPECT_STREQ(parsed.options.display, c.display);
    EXPECT_EQ(parsed.options.showHelp, c.help);
  }
}

// The message is compared in full. It repeats the option as typed, with one dash or two, so -delay
// is not reported as --delay.
struct BadCase {
  std::vector<const char*> arguments;
  const char* environment;
  const char* error;
};

TEST(HackOptions, RefusesBadInputWithItsReasonAndChangesNothing) {
  // An id has to be from 1 to 0xFFFFFFFF: 0 is no window in X, 0x100000000 and 4294967296 are the
  // same first value past 32 bits, and the long row of nines would overflow 64 bits as well. A
  // delay is decimal only. Arguments are read from left to right and the first bad one ends the
  // reading, so a --help after --bogus comes too late.
  const BadCase cases[] = {
      {{"--bogus"}, nullptr, "unknown option \"--bogus\""},
      {{"-"}, nullptr, "unknown option \"-\""},
      {{"---root"}, nullptr, "unknown option \"---root\""},
      {{"--ROOT"}, nullptr, "unknown option \"--ROOT\""},
      {{"root"}, nullptr, "unexpected argument \"root\""},
      {{"--window-id"}, nullptr, "--window-id needs a value"},
      {{"-delay"}, nullptr, "-delay needs a value"},
      {{"--window-id", ""},
       nullptr,
       "bad window id \"\" (decimal or 0x hexadecimal)"},
      {{"--window-id", "0"},
       nullptr,
       "bad window id \"0\" (decimal or 0x hexadecimal)"},
      {{"--window-id", "0x"},
       nullptr,
       "bad window id \"0x\" (decimal or 0x hexadecimal)"},
      {{"--window-id", "12ab"},
       nullptr,
       "bad window id \"12ab\" (decimal or 0x hexadecimal)"},
      {{"--window-id", "-5"},
       nullptr,
       "bad window id \"-5\" (decimal or 0x hexadecimal)"},
      {{"--window-id", "0x100000000"},
       nullptr,
       "bad window id \"0x100000000\" (decimal or 0x hexadecimal)"},
      {{"--window-id", "4294967296"},
       nullptr,
       "bad window id \"4294967296\" (decimal or 0x hexadecimal)"},
      {{"--window-id", "99999999999999999999999"},
       nullptr,
       "bad window id \"99999999999999999999999\" (decimal or 0x hexadecimal)"},
      {{"--delay", "-1"},
       nullptr,
       "bad delay \"-1\" (microseconds from 0 to 10000000)"},
      {{"--delay", "10000001"},
       nullptr,
       "bad delay \"10000001\" (microseconds from 0 to 10000000)"},
      {{"--delay", "0x10"},
       nullptr,
       "bad delay \"0x10\" (microseconds from 0 to 10000000)"},
      {{"--delay", "20 000"},
       nullptr,
       "bad delay \"20 000\" (microseconds from 0 to 10000000)"},
      {{"--root"},
       "window",
       "bad XSCREENSAVER_WINDOW \"window\" (decimal or 0x hexadecimal)"},
      {{"--display"}, nullptr, "--display needs a value"},
      {{"-windows"}, nullptr, "unknown option \"-windows\""},
      {{"--bogus", "--help"}, nullptr, "unknown option \"--bogus\""},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.error);
    // The target, id and delay start at values that differ from the defaults, so a parser that
    // reset the options before refusing the input would show in the checks below.
    HackOptions options;
    options.target = HackTarget::kRoot;
    options.windowId = 77;
    options.delayMicroseconds = 123;
    std::vector<const char*> arguments = c.arguments;
    arguments.insert(arguments.begin(), "nocteva");
    std::string error;
    EXPECT_FALSE(ParseHackOptions(static_cast<int>(arguments.size()),
                                  arguments.data(), c.environment, &options,
                                  &error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(options.target, HackTarget::kRoot);
    EXPECT_EQ(options.windowId, 77u);
    EXPECT_EQ(options.delayMicroseconds, 123);
    EXPECT_FALSE(options.showFps);
    EXPECT_EQ(options.display, nullptr);
    EXPECT_FALSE(options.showHelp);
  }
}

TEST(HackOptions, UsageLineAndHelpNameEveryOption) {
  const std::string usage = kHackUsage;
  const std::string help = kHackHelp;
  // In the help an option needs a space after it as well as a line break before it, so the line of
  // --window-id cannot stand in for that of --window.
  for (const char* option :
       {"--window", "--window-id ID", "--root", "--display NAME",
        "--delay MICROSECONDS", "--fps", "--help"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
    // Each option starts a line of the help.
    EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos)
        << option;
  }
  // It reads in a terminal of 80 columns.
  size_t start = 0;
  while (start < help.size()) {
    const size_t end = help.find('\n', start);
    // Without this stop a help text with no final break would leave end at npos, and end + 1 would
    // wrap to 0 and walk the text again without end.
    ASSERT_NE(end, std::string::npos) << "the help ends with a line break";
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    start = end + 1;
  }
}

// The test hands in the time of each frame in seconds, so nothing here waits or depends on a
// clock.
TEST(FpsCounter, RateOfEachPeriodOfAtLeastASecond) {
  FpsCounter counter;
  EXPECT_STREQ(counter.Text(), "FPS: ...");
  // 50 frames 20 ms apart: the first starts the period, the frame at 1.0 s
  // ends it after 50 frames.
  for (int frame = 0; frame < 50; ++frame) {
    // The frames run from 100.00 to 100.98, so less than a second has passed and the text keeps
    // its placeholder.
    counter.Frame(100.0 + frame * 0.02);
    EXPECT_STREQ(counter.Text(), "FPS: ...") << "frame " << frame;
  }
  counter.Frame(101.0);
  EXPECT_STREQ(counter.Text(), "FPS: 50.0");
  // The length leaves out the closing null: 5 characters up to the blank and 4 of number.
  EXPECT_EQ(counter.TextLength(), 9);

  // A slower second period: 3 frames over 1.5 s; the text stays until the
  // period ends.
  counter.Frame(101.4);
  counter.Frame(101.9);
  EXPECT_STREQ(counter.Text(), "FPS: 50.0");
  // The period began with the frame at 101.0, which also closed the one before. The frames at
  // 101.4, 101.9 and 102.5 make 3 in 1.5 s, a rate of 2.0.
  counter.Frame(102.5);
  EXPECT_STREQ(counter.Text(), "FPS: 2.0");

  // A frame after a long stall ends its period with a rate below 1.
  counter.Frame(105.5);
  // One frame in the 3.0 s since 102.5 is a rate of 0.333, shown with one decimal.
  EXPECT_STREQ(counter.Text(), "FPS: 0.3");
  EXPECT_EQ(counter.TextLength(), 8);
}

}  // namespace
