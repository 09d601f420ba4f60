// Audio-CD music over the simulated drive, as the screensaver run drives it:
// StartCd, then a poll every 200 ms of simulated time while CdPolling stays
// true, then StopCd. What is heard is measured over minutes of play.
#include "music/cd_music.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/media_service.h"
#include "music/music.h"
#include "settings/host_settings.h"
#include "simulated_media_service.h"

namespace {

using Mode = SimulatedMediaService::Mode;

constexpr int kPollMs = 200;

// One Music and one simulated drive serve a whole test, and RunPolls plays the part of the timer.
// HostSettings, CdPolling and the attached service live outside the fixture, so SetUp gives them a
// known state and a test sets just what differs, such as BgmRepeat.
class CdMusic : public ::testing::Test {
 protected:
  void SetUp() override {
    HostSettings = HostSettingsRecord();
    HostSettings.BgmKind = 1;
    CdPolling = false;
    AttachMediaService(&drive);
  }
  // Detaches the drive before the fixture that owns it is destroyed; otherwise the module would
  // keep a pointer to a dead object.
  void TearDown() override { AttachMediaService(nullptr); }

  // The run's CD timer for `ms` of simulated time: every 200 ms a poll,
  // after which the timer keeps running only while CdPolling is true.
  // Records the longest stretch in which `track` was not heard.
  void RunPolls(int ms, int track = 0) {
    for (int t = 0; t < ms; t += kPollMs) {
      const int64_t before = drive.HeardCdMs(track);
      drive.Advance(kPollMs);
      // The part of this slice in which the track was not heard. If it falls silent 50 ms into the
      // slice, 150 ms are missed and gapMs grows by 150; a slice heard in full sets gapMs back to
      // 0.
      const int64_t missed = kPollMs - (drive.HeardCdMs(track) - before);
      gapMs = missed == 0 ? 0 : gapMs + missed;
      // StartCd plays nothing, so the slice before the first poll is expected to be silent and is
      // not recorded.
      if (gapMs > longestGapMs && pollsRun > 0) longestGapMs = gapMs;
      if (!timerEnabled) continue;
      music.PollCd();
      ++pollsRun;
      // Read after the poll, so the poll that clears the flag is itself counted: a run that gives
      // up at once ends with pollsRun at 1.
      timerEnabled = CdPolling;
    }
  }

  // A new drive and a new run, for the next case of a table.
  void Reset() {
    // Assigning over the member keeps its address, so the pointer attached in SetUp stays valid.
    // HostSettings is not reset here; a case that depends on BgmRepeat has to set it.
    drive = SimulatedMediaService();
    timerEnabled = true;
    pollsRun = 0;
    gapMs = longestGapMs = 0;
    CdPolling = false;
  }

  int64_t HeardOtherThan(int track, int tracks) const {
    int64_t total = 0;
    // Starts at 0 because the drive books silence under track 0, so the sum holds silence as well
    // as the wrong tracks.
    for (int t = 0; t <= tracks; ++t) {
      if (t != track) total += drive.HeardCdMs(t);
    }
    return total;
  }

  Music music;
  SimulatedMediaService drive;
  bool timerEnabled = true;
  int pollsRun = 0;
  int64_t gapMs = 0;
  int64_t longestGapMs = 0;
};

TEST_F(CdMusic, StartOpensAndSetsTmsfWithoutAnswerAndPlaysNothing) {
  drive.InsertDisc({30000, 30000});
  music.StartCd();
  ASSERT_EQ(drive.sent.size(), 2u);
  EXPECT_EQ(drive.sent[0].command, "open cdaudio");
  // In this format a position reads track:minute:second:frame, which lets a later play command
  // name a track as 03:00:00:00.
  EXPECT_EQ(drive.sent[1].command, "set cdaudio time format tmsf");
  for (const auto& s : drive.sent) EXPECT_EQ(s.answerLength, 0u);
  EXPECT_TRUE(drive.CdOpen());
  EXPECT_EQ(drive.CdMode(), Mode::kStopped);
}

TEST_F(CdMusic, StopStopsAndClosesTheDevice) {
  drive.InsertDisc({30000, 30000});
  music.StartCd();
  RunPolls(2000);
  ASSERT_EQ(drive.CdMode(), Mode::kPlaying);
  drive.sent.clear();
  music.StopCd();
  ASSERT_EQ(drive.sent.size(), 2u);
  EXPECT_EQ(drive.sent[0].command, "stop cdaudio");
  EXPECT_EQ(drive.sent[1].command, "close cdaudio");
  for (const auto& s : drive.sent) EXPECT_EQ(s.answerLength, 0u);
  EXPECT_FALSE(drive.CdOpen());
  EXPECT_EQ(drive.CdMode(), Mode::kStopped);
}

TEST_F(CdMusic, PollQueriesTrackCountAndModeWithTheirAnswerLengths) {
  drive.InsertDisc({30000, 30000});
  drive.PlayCdFromTrack(1);
  music.StartCd();
  drive.sent.clear();
  music.PollCd();
  ASSERT_EQ(drive.sent.size(), 3u);
  EXPECT_EQ(drive.sent[0].command, "status cdaudio current track");
  EXPECT_EQ(drive.sent[0].answerLength, 512u);
  EXPECT_EQ(drive.sent[1].command, "status cdaudio number of tracks");
  EXPECT_EQ(drive.sent[1].answerLength, 512u);
  EXPECT_EQ(drive.sent[2].command, "status cdaudio mode");
  EXPECT_EQ(drive.sent[2].answerLength, 255u);
  EXPECT_TRUE(CdPolling);
}

TEST_F(CdMusic, DiscModeLeavesAPlayingDriveAlone) {
  drive.InsertDisc({30000, 30000, 30000});
  drive.PlayCdFromTrack(2);
  music.StartCd();
  // A hundred polls, yet still inside the 30 s of track 2, so the track number checked below
  // cannot change by itself.
  RunPolls(20000);
  EXPECT_EQ(drive.CountSent("play"), 0);
  EXPECT_EQ(drive.CountSent("status cdaudio mode"), pollsRun);
  EXPECT_EQ(drive.CdMode(), Mode::kPlaying);
  EXPECT_EQ(drive.CdTrack(), 2);
  EXPECT_TRUE(timerEnabled);
}

TEST_F(CdMusic, DiscModeStartsAStoppedDriveFromItsPositionWithAPlainPlay) {
  drive.InsertDisc({30000, 30000, 30000});
  music.StartCd();
  drive.PlayCdFromTrack(2);
  drive.Advance(5000);
  // Stopped 5 s into track 2: a play without a position goes on from there, which is why the track
  // is still 2 after the poll.
  drive.StopCdDrive();
  drive.sent.clear();
  RunPolls(kPollMs);
  ASSERT_EQ(drive.CountSent("play"), 1);
  EXPECT_EQ(drive.sent.back().command, "play cdaudio");
  EXPECT_EQ(drive.CdMode(), Mode::kPlaying);
  EXPECT_EQ(drive.CdTrack(), 2);
}

TEST_F(CdMusic, DiscModePlaysTheDiscAgainAfterItsEnd) {
  // A disc of 21 s, played for three minutes.
  const std::vector<int> tracks = {8000, 6000, 7000};
  const int disc = 21000, run = 180000;
  drive.InsertDisc(tracks);
  music.StartCd();
  RunPolls(run);
  const int plays = drive.CountSent("play cdaudio");
  // 180000 / 21000 gives 8 whole rounds, and a ninth start may fall inside the run, so 8 or 9
  // plays are accepted.
  EXPECT_GE(plays, run / disc);
  EXPECT_LE(plays, run / disc + 1);
  // Each start comes at the first poll after the drive stopped.
  EXPECT_LE(drive.HeardCdMs(0), int64_t{plays} * kPollMs);
  EXPECT_GT(drive.HeardCdMs(1), int64_t{tracks[0]} * (run / disc - 1));
  // The count of plain plays above also matches plays with a position, so those are excluded here.
  EXPECT_EQ(drive.CountSent("play cdaudio from"), 0);
  EXPECT_TRUE(timerEnabled);
}

TEST_F(CdMusic, RepeatKeepsTheChosenTrackPlayingOverMinutes) {
  struct Case {
    std::vector<int> tracks;
    int repeat;
  };
  const Case cases[] = {
      {{15000, 9000, 12000}, 2},  // a middle track: the drive plays on into 3
      {{15000, 9000, 12000}, 3},  // the last one: the drive stops at the end
      {{15000, 9000, 12000}, 1},
      {{4000}, 1},                // a disc of one track
  };
  const int run = 300000;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "repeat " << c.repeat << " of "
                                      << c.tracks.size());
    Reset();
    HostSettings.BgmRepeat = static_cast<int16_t>(c.repeat);
    drive.InsertDisc(c.tracks);
    music.StartCd();
    RunPolls(run, c.repeat);
    const int length = c.tracks[c.repeat - 1];
    // For the 9 s track: 300000 / 9000 + 1 = 34 ends, so up to 35 * 200 = 7000 ms may be lost and
    // at least 293000 ms must be heard.
    const int64_t ends = run / length + 1;
    // Track N is heard all the time but for at most one poll period after
    // each of its ends (and before the first poll).
    EXPECT_GE(drive.HeardCdMs(c.repeat), run - (ends + 1) * kPollMs);
    // Bounds silence and time spent in other tracks together, so a drive that runs on from track 2
    // into 3 must be brought back within a poll.
    EXPECT_LE(HeardOtherThan(c.repeat, static_cast<int>(c.tracks.size())),
              (ends + 1) * kPollMs);
    EXPECT_LE(longestGapMs, kPollMs);
    EXPECT_TRUE(timerEnabled);
  }
}

TEST_F(CdMusic, RepeatStartsTheTrackFromItsPositionInTmsf) {
  drive.InsertDisc({15000, 9000, 12000});
  HostSettings.BgmRepeat = 3;
  music.StartCd();
  // A single poll, so the log holds the two commands of StartCd and the five of one poll that
  // starts a track. The answer to the position query becomes the start of the play command.
  RunPolls(kPollMs);
  const std::vector<std::string> expected = {
      "open cdaudio",
      "set cdaudio time format tmsf",
      "status cdaudio current track",
      "status cdaudio number of tracks",
      "status cdaudio mode",
      "status cdaudio position track 3",
      "play cdaudio from 03:00:00:00",
  };
  ASSERT_EQ(drive.sent.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(drive.sent[i].command, expected[i]);
  }
  EXPECT_EQ(drive.CdTrack(), 3);
  EXPECT_EQ(drive.CdMode(), Mode::kPlaying);
}

TEST_F(CdMusic, RepeatWithThePausedOrStoppedDrive) {
  struct Case {
    const char* name;
    int onTrack;
    bool pause;  // else stop
    bool started;
  };
  // The poll weighs mode and current track together: a pause on the chosen track is respected,
  // while a stop there, or a pause or stop on another track, leads to a start of the chosen one.
  const Case cases[] = {
      {"paused on track N: nothing is sent", 2, true, false},
      {"paused on another track: N is started", 1, true, true},
      {"stopped on track N: N is started again", 2, false, true},
      {"stopped on another track: N is started", 3, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    HostSettings.BgmRepeat = 2;
    drive.InsertDisc({15000, 9000, 12000});
    music.StartCd();
    drive.PlayCdFromTrack(c.onTrack);
    drive.Advance(3000);
    if (c.pause) {
      drive.PauseCd();
    } else {
      drive.StopCdDrive();
    }
    drive.sent.clear();
    // Five polls rather than one: the first starts the track, and the other four must find it
    // playing and send no second play.
    RunPolls(5 * kPollMs);
    if (c.started) {
      EXPECT_EQ(drive.CountSent("play cdaudio from 02:00:00:00"), 1);
      EXPECT_EQ(drive.CdMode(), Mode::kPlaying);
      EXPECT_EQ(drive.CdTrack(), 2);
    } else {
      EXPECT_EQ(drive.CountSent("play"), 0);
      // The position is not even asked for, so the decision to leave the drive alone comes before
      // that query.
      EXPECT_EQ(drive.CountSent("status cdaudio position"), 0);
      EXPECT_EQ(drive.CdMode(), Mode::kPaused);
    }
    EXPECT_TRUE(timerEnabled);
  }
}

TEST_F(CdMusic, RepeatOfATrackNotOnTheDiscStaysSilentAndKeepsPolling) {
  const int repeats[] = {4, 99, -1, -32768, 32767};
  for (int repeat : repeats) {
    SCOPED_TRACE(repeat);
    Reset();
    HostSettings.BgmRepeat = static_cast<int16_t>(repeat);
    drive.InsertDisc({15000, 9000, 12000});
    music.StartCd();
    RunPolls(60000);
    EXPECT_EQ(drive.HeardCdMs(0), 60000);
    EXPECT_TRUE(timerEnabled);
    const std::string query = "status cdaudio position track " + std::to_string(repeat);
    // Asked again at each of the 300 polls: the failure is not remembered, and it does not end
    // polling as an unreadable current track does.
    EXPECT_EQ(drive.CountSent(query), pollsRun);
    // The play command is built from the failed query's error marker.
    EXPECT_EQ(drive.CountSent("play cdaudio from Error:"), pollsRun);
  }
}

TEST_F(CdMusic, ACurrentTrackThatIsNoNumberEndsPolling) {
  struct Case {
    const char* answer;
    bool polling;
  };
  // The whole answer has to read as one number. Spaces around it, a sign or a decimal part do no
  // harm, because the value and not the text is compared with the setting.
  const Case cases[] = {
      {"abc", false}, {"2x", false}, {"x2", false}, {"2 3", false}, {"-", false},
      {" 2 ", true}, {"2", true}, {"+2", true}, {"2.0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Reset();
    HostSettings.BgmRepeat = 2;
    drive.InsertDisc({15000, 9000, 12000});
    drive.PlayCdFromTrack(2);
    drive.currentTrackAnswer = c.answer;
    music.StartCd();
    drive.sent.clear();
    music.PollCd();
    EXPECT_EQ(CdPolling, c.polling);
    // A track read as 2 is the chosen one: the playing drive is left alone.
    EXPECT_EQ(drive.CountSent("play"), 0);
  }
}

TEST_F(CdMusic, WithoutADiscOrADriveTheFirstPollEndsPolling) {
  const bool drives[] = {true, false};
  for (bool hasDrive : drives) {
    SCOPED_TRACE(hasDrive ? "no disc" : "no drive");
    Reset();
    // Reset leaves the drive without a disc and nothing inserts one, so both cases fail at the
    // current track query, and the poll gives up there.
    drive.hasDrive = hasDrive;
    music.StartCd();
    RunPolls(10000);
    EXPECT_EQ(pollsRun, 1);
    EXPECT_FALSE(CdPolling);
    EXPECT_EQ(drive.CountSent("status cdaudio current track"), 1);
    EXPECT_EQ(drive.CountSent("status cdaudio number of tracks"), 0);
    EXPECT_EQ(drive.CountSent("play"), 0);
  }
}

TEST_F(CdMusic, PollWithoutAMediaServiceEndsPolling) {
  AttachMediaService(nullptr);
  // Set by hand, so that the false checked below can come only from PollCd.
  CdPolling = true;
  music.PollCd();
  EXPECT_FALSE(CdPolling);
}

TEST(IsMciErrorResult, FindsErrAnywhereInAnyCase) {
  struct Case {
    const char* text;
    bool error;
  };
  // The three letters must stand together, which "er r" does not satisfy. Track numbers and
  // positions consist of digits and colons, so a good answer to those queries cannot be mistaken
  // for a failure.
  const Case cases[] = {
      {"Error:263", true}, {"Error:-1", true}, {"xxerrxx", true}, {"ERR", true},
      {"eRr", true},       {"2", false},       {"", false},       {"er r", false},
      {"01:00:00:00", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsMciErrorResult(c.text), c.error) << c.text;
  }
}

TEST(ReadTrackNumber, ReadsWhatAComparisonWithANumberReads) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // Stricter than strtod, which would take the 2 from "2a" and read "0x10" as hexadecimal. At
  // least one digit is required, so a lone sign or point fails.
  const Case cases[] = {
      {"2", true, 2},      {"12", true, 12},   {" 7 ", true, 7}, {"-3", true, -3},
      {"+4", true, 4},     {"2.5", true, 2.5}, {".5", true, 0.5}, {"", false, 0},
      {" ", false, 0},     {"a", false, 0},    {"2a", false, 0}, {"1 2", false, 0},
      {"0x10", false, 0},  {"-", false, 0},    {".", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A value that no case expects, so a success reported without storing a number is caught.
    double value = -999;
    EXPECT_EQ(ReadTrackNumber(c.text, &value), c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value);
    }
  }
}

}  // namespace
