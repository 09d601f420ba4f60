// The run form: the music started and stopped by kind and file ending, the
// CD poll switching itself off, the cursor shown again only after "S", the
// watch that waits for a slow renderer's window and ends with the window or
// with the renderer's process, and a stop that runs once.
#include "run_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_desktop.h"
#include "fake_timer.h"
#include "recording_music.h"
#include "settings/host_settings.h"

namespace {

const char kHostFolder[] = "C:\\Program Files\\Nocteva";
const char kStart[] = "StartProgram C:\\Program Files\\Nocteva\\Nocteva.dll";
const char kWatch[] = "FindWindow NoctevaVC";

// The suite bears the name of the class it tests, which is ::RunForm here.
class RunForm : public testing::Test {
 protected:
  RunForm()
      : desktop(log),
        music(log),
        timer1("Timer1", log),
        timer2("Timer2", log),
        timer3("Timer3", log) {}
  ~RunForm() override { HostSettings = HostSettingsRecord(); }

  // A form for the argument text, loaded; the log then holds only the load.
  ::RunForm& Loaded(const std::string& argumentText) {
    form = std::make_unique<::RunForm>(desktop, music, timer1, timer2, timer3,
                                     argumentText, kHostFolder);
    log.clear();
    form->Load();
    return *form;
  }

  // The renderer's window appears and the watch sees it.
  void RendererWindowShows() {
    desktop.windows.insert("NoctevaVC");
    form->Timer3Tick();
  }

  // The renderer's window goes; the log then holds the last watch only.
  void RendererWindowCloses() {
    desktop.windows.erase("NoctevaVC");
    log.clear();
    form->Timer3Tick();
  }

  int Count(const std::string& call) const {
    return static_cast<int>(std::count(log.begin(), log.end(), call));
  }

  std::vector<std::string> log;
  FakeDesktop desktop;
  RecordingMusic music;
  FakeTimer timer1;
  FakeTimer timer2;
  FakeTimer timer3;
  std::unique_ptr<::RunForm> form;
};

TEST_F(RunForm, TheFormCreatesItsTimers) {
  ::RunForm created(desktop, music, timer1, timer2, timer3, "/s", kHostFolder);
  EXPECT_TRUE(timer3.Enabled());
  EXPECT_EQ(timer3.Interval(), 500u);
  EXPECT_FALSE(timer2.Enabled());
  EXPECT_EQ(timer2.Interval(), 200u);
  EXPECT_FALSE(timer1.Enabled());
  EXPECT_EQ(timer1.Interval(), 1000u);
  // Nothing starts before the load.
  EXPECT_EQ(std::count(log.begin(), log.end(), kStart), 0);
}

struct MusicCase {
  int16_t kind;
  const char* file;
  std::vector<std::string> load;  // after the renderer's start
  std::vector<std::string> stop;  // between the watch and the cursor
  bool timer1Runs;
  bool timer2Runs;
};

TEST_F(RunForm, MusicByKindAndFileEnding) {
  const MusicCase cases[] = {
      {2, "D:\\Music\\night.Mp3", {"PlayMp3", "Timer1 enabled"},
       {"Timer1 disabled", "StopMp3"}, true, false},
      {2, "D:\\Music\\night.MP3", {"PlayMp3", "Timer1 enabled"},
       {"Timer1 disabled", "StopMp3"}, true, false},
      {2, "D:\\Music\\rain.wav", {"PlayWav"}, {"StopWav"}, false, false},
      // Only the last three characters count: no dot is needed.
      {2, "D:\\Music\\rainwav", {"PlayWav"}, {"StopWav"}, false, false},
      {2, "MP3", {"PlayMp3", "Timer1 enabled"}, {"Timer1 disabled", "StopMp3"},
       true, false},
      {2, "D:\\Music\\song.mid", {}, {}, false, false},
      {2, "D:\\Music\\song.mp3x", {}, {}, false, false},
      {5, "D:\\Music\\night.mp3", {}, {}, false, false},
      {0, "D:\\Music\\night.mp3", {}, {}, false, false},
      {-1, "D:\\Music\\rain.wav", {}, {}, false, false},
      {1, "", {"StartCd", "Timer2 enabled"}, {"Timer2 disabled", "StopCd"},
       false, true},
      {1, "D:\\Music\\night.mp3", {"StartCd", "Timer2 enabled"},
       {"Timer2 disabled", "StopCd"}, false, true},
  };
  for (const MusicCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " " << c.file);
    HostSettings.BgmKind = c.kind;
    HostSettings.BgmFile = c.file;
    Loaded("/s");
    std::vector<std::string> load = {kStart};
    load.insert(load.end(), c.load.begin(), c.load.end());
    EXPECT_EQ(log, load);
    EXPECT_EQ(timer1.Enabled(), c.timer1Runs);
    EXPECT_EQ(timer2.Enabled(), c.timer2Runs);

    RendererWindowShows();
    RendererWindowCloses();
    std::vector<std::string> stop = {kWatch, "Timer3 disabled"};
    stop.insert(stop.end(), c.stop.begin(), c.stop.end());
    stop.insert(stop.end(), {"ShowCursor TRUE", "EndProcess"});
    EXPECT_EQ(log, stop);
    EXPECT_FALSE(timer1.Enabled());
    EXPECT_FALSE(timer2.Enabled());
    EXPECT_FALSE(timer3.Enabled());
  }
}

TEST_F(RunForm, TheCdPollFollowsCdPolling) {
  HostSettings.BgmKind = 1;
  Loaded("/s");
  RendererWindowShows();
  for (int tick = 0; tick < 3; ++tick) {
    log.clear();
    form->Timer2Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"PollCd", "Timer2 enabled"}));
  }
  music.cdPolling = false;
  log.clear();
  form->Timer2Tick();
  EXPECT_EQ(log, (std::vector<std::string>{"PollCd", "Timer2 disabled"}));
  EXPECT_FALSE(timer2.Enabled());

  // With the poll off for good, the end does not touch the CD device.
  RendererWindowCloses();
  EXPECT_EQ(log, (std::vector<std::string>{kWatch, "Timer3 disabled",
                                           "ShowCursor TRUE", "EndProcess"}));
  EXPECT_EQ(Count("StopCd"), 0);
}

TEST_F(RunForm, NoDiscSwitchesThePollOffAtItsFirstTick) {
  HostSettings.BgmKind = 1;
  music.cdPolling = false;
  Loaded("/s");
  form->Timer2Tick();
  EXPECT_FALSE(timer2.Enabled());
  RendererWindowShows();
  RendererWindowCloses();
  EXPECT_EQ(Count("StopCd"), 0);
  EXPECT_EQ(Count("EndProcess"), 1);
}

TEST_F(RunForm, TheMp3RepeatTicksRepeatIt) {
  HostSettings.BgmKind = 2;
  HostSettings.BgmFile = "D:\\Music\\night.mp3";
  Loaded("/s");
  log.clear();
  form->Timer1Tick();
  form->Timer1Tick();
  EXPECT_EQ(log, (std::vector<std::string>{"RepeatMp3", "RepeatMp3"}));
}

TEST_F(RunForm, TheCursorIsShownAgainOnlyAfterS) {
  const struct {
    const char* argumentText;
    int shows;
  } cases[] = {{"/s", 1}, {"/S", 1}, {"-s", 1}, {"xs", 1}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.argumentText + "\"");
    desktop.cursorCount = 0;
    Loaded(c.argumentText);
    RendererWindowShows();
    RendererWindowCloses();
    EXPECT_EQ(Count("ShowCursor TRUE"), c.shows);
    EXPECT_EQ(Count("ShowCursor FALSE"), 0);
    EXPECT_EQ(desktop.cursorCount, c.shows);
    EXPECT_EQ(log.back(), "EndProcess");
  }
}

TEST_F(RunForm, ASlowRendererKeepsTheRunGoingUntilItsWindowCloses) {
  HostSettings.BgmKind = 1;
  Loaded("/s");
  // The process runs but has no window yet: several watches pass.
  for (int tick = 0; tick < 6; ++tick) {
    log.clear();
    form->Timer3Tick();
    EXPECT_EQ(log, std::vector<std::string>{kWatch}) << "tick " << tick;
    EXPECT_TRUE(timer3.Enabled());
  }
  RendererWindowShows();
  for (int tick = 0; tick < 3; ++tick) {
    form->Timer3Tick();
  }
  EXPECT_EQ(Count("EndProcess"), 0);
  EXPECT_TRUE(timer3.Enabled());

  // The window goes while the process is still shutting down.
  RendererWindowCloses();
  EXPECT_EQ(log, (std::vector<std::string>{kWatch, "Timer3 disabled",
                                           "Timer2 disabled", "StopCd",
                                           "ShowCursor TRUE", "EndProcess"}));
}

TEST_F(RunForm, TheRunEndsWhenTheRendererEndsWithoutAWindow) {
  HostSettings.BgmKind = 2;
  HostSettings.BgmFile = "D:\\Music\\rain.wav";
  Loaded("/s");
  form->Timer3Tick();
  form->Timer3Tick();
  EXPECT_EQ(Count("EndProcess"), 0);
  desktop.programRunning = false;
  log.clear();
  form->Timer3Tick();
  EXPECT_EQ(log, (std::vector<std::string>{kWatch, "Timer3 disabled",
                                           "StopWav", "ShowCursor TRUE",
                                           "EndProcess"}));
}

TEST_F(RunForm, ARendererThatDoesNotStartEndsTheRunAtTheFirstWatch) {
  HostSettings.BgmKind = 2;
  HostSettings.BgmFile = "D:\\Music\\night.mp3";
  desktop.startSucceeds = false;
  Loaded("/s");
  // The music still starts.
  EXPECT_EQ(log, (std::vector<std::string>{kStart, "PlayMp3",
                                           "Timer1 enabled"}));
  log.clear();
  form->Timer3Tick();
  EXPECT_EQ(log, (std::vector<std::string>{kWatch, "Timer3 disabled",
                                           "Timer1 disabled", "StopMp3",
                                           "ShowCursor TRUE", "EndProcess"}));
}

TEST_F(RunForm, AnotherRenderersWindowDoesNotKeepADeadRunGoing) {
  desktop.windows.insert("NoctevaVC");
  desktop.startSucceeds = false;
  Loaded("/s");
  form->Timer3Tick();
  EXPECT_EQ(Count("EndProcess"), 1);
}

TEST_F(RunForm, AnUnloadAskedTwiceStopsOnce) {
  HostSettings.BgmKind = 1;
  Loaded("/s");
  RendererWindowShows();
  log.clear();
  form->QueryUnload();
  const std::vector<std::string> once = {"Timer2 disabled", "StopCd",
                                         "ShowCursor TRUE", "EndProcess"};
  EXPECT_EQ(log, once);
  EXPECT_TRUE(form->Stopped());
  form->QueryUnload();
  // Ticks that were already queued do nothing either.
  form->Timer3Tick();
  form->Timer2Tick();
  form->Timer1Tick();
  desktop.windows.clear();
  form->Timer3Tick();
  EXPECT_EQ(log, once);
  EXPECT_EQ(desktop.cursorCount, 1);
}

TEST_F(RunForm, AnUnloadFromOutsideStopsAsTheWatchWould) {
  HostSettings.BgmKind = 2;
  HostSettings.BgmFile = "D:\\Music\\night.mp3";
  Loaded("");
  RendererWindowShows();
  log.clear();
  form->QueryUnload();
  EXPECT_EQ(log, (std::vector<std::string>{"Timer1 disabled", "StopMp3",
                                           "EndProcess"}));
  // Timer3 is left to the process's end.
  EXPECT_TRUE(timer3.Enabled());
}

struct KindCase {
  const char* file;
  const char* kind;
};

TEST(MusicFileKind, IsTheLastThreeCharactersUpperCased) {
  const KindCase cases[] = {
      {"D:\\Music\\night.Mp3", "MP3"}, {"D:\\Music\\rain.wav", "WAV"},
      {"D:\\Music\\song.mid", "MID"},  {"ab", "AB"},
      {"", ""},                        {"D:\\x.mp3 ", "P3 "},
  };
  for (const KindCase& c : cases) {
    EXPECT_EQ(MusicFileKind(c.file), c.kind) << c.file;
  }
}

}  // namespace
