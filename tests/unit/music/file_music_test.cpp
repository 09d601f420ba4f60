// MP3 and WAV playback over the simulated media service, as the screensaver
// run drives it: PlayMp3, then RepeatMp3 once a second of simulated time,
// then StopMp3; PlayWav and StopWav.
#include "music/file_music.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/media_service.h"
#include "music/music.h"
#include "settings/host_settings.h"
#include "simulated_media_service.h"

namespace {

using Mode = SimulatedMediaService::Mode;

constexpr int kTickMs = 1000;
const char kSong[] = "C:\\My Music\\night walk.mp3";

class FileMusic : public ::testing::Test {
 protected:
  void SetUp() override {
    // The module's MP3 mode text outlives a test; leave it as a stopped
    // device's answer, as a run finds it before its first query.
    SimulatedMediaService prime;
    prime.AddMp3File("prime.mp3", 1000);
    AttachMediaService(&prime);
    HostSettings = HostSettingsRecord();
    HostSettings.BgmFile = "prime.mp3";
    music.PlayMp3();
    music.StopMp3();
    Mp3IsPlaying();
    // Opened straight on the service and not played, so the query in the next line gets a stopped
    // device's answer; that answer is what stays behind in the module.
    prime.SendString("open prime.mp3 type MPEGVideo Alias MP3Play", nullptr, 0);
    ASSERT_FALSE(Mp3IsPlaying());

    HostSettings.BgmKind = 2;
    HostSettings.BgmFile = kSong;
    // Swaps the service before prime goes out of scope, so the module is not left with a pointer
    // to a dead object.
    AttachMediaService(&player);
  }
  void TearDown() override { AttachMediaService(nullptr); }

  // The run's MP3 timer for `ms` of simulated time; records the longest
  // stretch without MP3 sound.
  void RunTicks(int ms) {
    for (int t = 0; t < ms; t += kTickMs) {
      const int64_t before = player.heardMp3Ms;
      player.Advance(kTickMs);
      const int64_t missed = kTickMs - (player.heardMp3Ms - before);
      gapMs = missed == 0 ? 0 : gapMs + missed;
      if (gapMs > longestGapMs) longestGapMs = gapMs;
      // The tick comes after the second has been measured, so a restart it makes is heard from the
      // next second on.
      music.RepeatMp3();
    }
  }

  Music music;
  SimulatedMediaService player;
  int64_t gapMs = 0;
  int64_t longestGapMs = 0;
};

TEST_F(FileMusic, PlayMp3OpensTheQuotedPathAndPlaysIt) {
  // Quotes are expected around each path, with spaces or without; bytes beyond ASCII and the case
  // of the extension must reach the command unchanged.
  const char* paths[] = {kSong, "C:\\a.Mp3", "D:\\\x83\x7d\x83\x93 x\\b c.mp3"};
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    // The same object is refilled, so the attached pointer stays valid while the log and the heard
    // time start from nothing.
    player = SimulatedMediaService();
    player.AddMp3File(path, 60000);
    HostSettings.BgmFile = path;
    music.PlayMp3();
    ASSERT_EQ(player.sent.size(), 2u);
    EXPECT_EQ(player.sent[0].command,
              std::string("open \"") + path + "\" type MPEGVideo Alias MP3Play");
    EXPECT_EQ(player.sent[1].command, "play MP3Play");
    for (const auto& s : player.sent) EXPECT_EQ(s.answerLength, 0u);
    player.Advance(5000);
    EXPECT_EQ(player.heardMp3Ms, 5000);
  }
}

TEST_F(FileMusic, AFileThatDoesNotOpenSendsNoPlayAndStaysSilent) {
  music.PlayMp3();
  // The file was not added to the player, so the open fails and PlayMp3 gives up after that one
  // command.
  ASSERT_EQ(player.sent.size(), 1u);
  EXPECT_EQ(player.CountSent("play"), 0);
  RunTicks(10000);
  music.StopMp3();
  EXPECT_EQ(player.heardMp3Ms, 0);
  // Every tick finds no playing device and tries its restart, which fails.
  EXPECT_EQ(player.CountSent("status MP3Play mode"), 10);
  EXPECT_EQ(player.CountSent("play MP3Play from 0"), 10);
  EXPECT_FALSE(player.Mp3Open());
}

TEST_F(FileMusic, AFinishedMp3IsHeardAgainFromItsStartWithinATick) {
  const int length = 2500, run = 60000;
  player.AddMp3File(kSong, length);
  music.PlayMp3();
  RunTicks(run);
  // It ends 500 ms before a tick, which starts it again: a round of 3 s.
  const int64_t rounds = run / 3000;
  // 20 rounds of 2500 ms, so at least 50000 of the 60000 ms must be heard.
  EXPECT_GE(player.heardMp3Ms, rounds * length);
  EXPECT_LE(longestGapMs, kTickMs);
  EXPECT_GE(player.CountSent("play MP3Play from 0"), rounds - 1);
  // A restart is a stop followed by a play from 0. The two counts agree because StopMp3, which
  // sends a stop of its own, has not been called here.
  EXPECT_EQ(player.CountSent("stop MP3Play"), player.CountSent("play MP3Play from 0"));
  for (const auto& s : player.sent) {
    if (s.command == "status MP3Play mode") {
      EXPECT_EQ(s.answerLength, 30u);
    }
  }
}

TEST_F(FileMusic, APausedMp3StartsAgainFromZeroAtTheNextTick) {
  player.AddMp3File(kSong, 60000);
  music.PlayMp3();
  RunTicks(5000);
  player.PauseMp3();
  // Fixes that the song had moved on, so that the 0 below proves a restart.
  ASSERT_EQ(player.Mp3PositionMs(), 5000);
  player.sent.clear();
  // Called directly and not through RunTicks, so no time passes and the position can be compared
  // with exactly 0.
  music.RepeatMp3();
  ASSERT_EQ(player.sent.size(), 3u);
  EXPECT_EQ(player.sent[0].command, "status MP3Play mode");
  EXPECT_EQ(player.sent[1].command, "stop MP3Play");
  EXPECT_EQ(player.sent[2].command, "play MP3Play from 0");
  EXPECT_EQ(player.Mp3Mode(), Mode::kPlaying);
  EXPECT_EQ(player.Mp3PositionMs(), 0);
}

TEST_F(FileMusic, APlayingMp3IsOnlyAskedForItsMode) {
  player.AddMp3File(kSong, 60000);
  music.PlayMp3();
  player.sent.clear();
  RunTicks(20000);
  EXPECT_EQ(player.CountSent("status MP3Play mode"), 20);
  // Equal to the number of status queries, so nothing else was sent in the 20 ticks.
  EXPECT_EQ(player.sent.size(), 20u);
  EXPECT_EQ(player.Mp3PositionMs(), 20000);
}

TEST_F(FileMusic, StopMp3StopsAndClosesSoTheAliasIsFreeAgain) {
  player.AddMp3File(kSong, 60000);
  music.PlayMp3();
  player.sent.clear();
  music.StopMp3();
  ASSERT_EQ(player.sent.size(), 2u);
  EXPECT_EQ(player.sent[0].command, "stop MP3Play");
  EXPECT_EQ(player.sent[1].command, "close MP3Play");
  EXPECT_FALSE(player.Mp3Open());
  const std::string open = std::string("open \"") + kSong + "\" type MPEGVideo Alias MP3Play";
  // MCI refuses to open an alias that is still in use, so a result of 0 shows that the close
  // released it.
  EXPECT_EQ(player.SendString(open.c_str(), nullptr, 0), 0);
}

TEST_F(FileMusic, PlayWavLoopsTheFileOnlyWithAWaveDevice) {
  struct Case {
    int32_t devices;
    bool plays;
  };
  // A count of zero or less means no device, and PlayWav then makes no sound call at all.
  const Case cases[] = {{1, true}, {3, true}, {0, false}, {-1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.devices);
    player = SimulatedMediaService();
    player.waveDevices = c.devices;
    HostSettings.BgmFile = "C:\\My Music\\rain.wav";
    music.PlayWav();
    EXPECT_EQ(player.waveCountCalls, 1);
    if (c.plays) {
      ASSERT_EQ(player.soundCalls.size(), 1u);
      EXPECT_EQ(player.soundCalls[0].name, HostSettings.BgmFile);
      EXPECT_EQ(player.soundCalls[0].flags, 9u);
      player.Advance(30000);
      EXPECT_EQ(player.heardSoundMs, 30000);
    } else {
      EXPECT_TRUE(player.soundCalls.empty());
    }
    // Stopping is not tied to a successful start: StopWav makes its nameless call even when
    // PlayWav played nothing.
    music.StopWav();
    ASSERT_FALSE(player.soundCalls.empty());
    EXPECT_FALSE(player.soundCalls.back().hasName);
    EXPECT_EQ(player.soundCalls.back().flags, 0u);
    EXPECT_FALSE(player.SoundLooping());
  }
}

TEST_F(FileMusic, TheRepeatSettingChangesNothingForFiles) {
  std::vector<std::string> first;
  const int16_t repeats[] = {0, 2, -1, 32767};
  for (int16_t repeat : repeats) {
    SCOPED_TRACE(repeat);
    player = SimulatedMediaService();
    player.AddMp3File(kSong, 2500);
    HostSettings.BgmRepeat = repeat;
    HostSettings.BgmFile = kSong;
    music.PlayMp3();
    RunTicks(6000);
    music.StopMp3();
    HostSettings.BgmFile = "C:\\rain.wav";
    music.PlayWav();
    music.StopWav();
    std::vector<std::string> commands;
    // The media commands are collected first and the sound calls after them, so the order within
    // each kind is compared, but not how the two kinds interleave.
    for (const auto& s : player.sent) commands.push_back(s.command);
    for (const auto& s : player.soundCalls) commands.push_back("sound " + s.name);
    if (first.empty()) {
      first = commands;
      // Makes sure that the reference run holds restarts: the 2500 ms song ends at 2500 and 5500
      // and is started again by the ticks at 3000 and 6000.
      EXPECT_GT(player.CountSent("play MP3Play from 0"), 0);
    } else {
      EXPECT_EQ(commands, first);
    }
  }
}

}  // namespace
