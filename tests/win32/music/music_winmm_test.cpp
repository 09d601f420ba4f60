// The music module over the real media service (winmm under Wine). The
// script music_winmm_test.sh makes the sounds, a HOME whose sound device
// records what is heard, and registers the simulated CD drive;
// it passes in
//   NOCTEVA_MUSIC_DIR  a folder (its path has spaces) holding "short beep.wav"
//                      and "short tune.mp3"
//   NOCTEVA_CAPTURE    the raw capture file of that device (absent in
//                      the run without a wave device)
// The operations are called as the screensaver run calls them, its timers
// played by this program.
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "music/cd_music.h"
#include "music/file_music.h"
#include "music/media_service.h"
#include "music/music.h"
#include "music/win32_media_service.h"
#include "settings/host_settings.h"

namespace {

std::string Environment(const char* name) {
  char text[1024];
  const DWORD n = GetEnvironmentVariableA(name, text, sizeof text);
  return n > 0 && n < sizeof text ? std::string(text, n) : std::string();
}

std::string MusicFile(const char* name) {
  return Environment("NOCTEVA_MUSIC_DIR") + "\\" + name;
}

// Sound found in the capture so far: the number of 32-bit groups of the raw
// stream that are not all zero (silence is written as zeros in any format).
struct Capture {
  long long bytes = 0;
  long long sound = 0;
};

Capture ReadCapture() {
  Capture capture;
  FILE* file = std::fopen(Environment("NOCTEVA_CAPTURE").c_str(), "rb");
  if (!file) return capture;
  unsigned char block[1 << 16];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0) {
    capture.bytes += static_cast<long long>(n);
    for (size_t i = 0; i + 4 <= n; i += 4) {
      if (block[i] | block[i + 1] | block[i + 2] | block[i + 3]) ++capture.sound;
    }
  }
  std::fclose(file);
  return capture;
}

// Polls `done` every 50 ms until it is true or `seconds` have passed.
template <typename Done>
bool WaitFor(Done done, int seconds) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > static_cast<DWORD>(seconds) * 1000) return false;
    Sleep(50);
  }
  return true;
}

// The capture stops growing (`sound`: the sound in it stops growing; a
// device may go on writing silence while it is open): two readings 500 ms
// apart are the same.
bool CaptureSettles(int seconds, bool sound = false) {
  long long last = -1;
  return WaitFor([&] {
    const Capture capture = ReadCapture();
    const long long now = sound ? capture.sound : capture.bytes;
    const bool same = now == last;
    last = now;
    if (!same) Sleep(450);
    return same;
  }, seconds);
}

// The real media service with a record of the sound-playing calls.
class RecordingService final : public MediaService {
 public:
  int32_t SendString(const char* command, char* answer, uint32_t length) override {
    return PlatformMediaService().SendString(command, answer, length);
  }
  bool GetErrorString(int32_t code, char* text, uint32_t length) override {
    return PlatformMediaService().GetErrorString(code, text, length);
  }
  int32_t WaveOutDeviceCount() override { return PlatformMediaService().WaveOutDeviceCount(); }
  bool PlaySoundFile(const char* name, uint32_t flags) override {
    soundCalls.push_back(name ? name : "(none)");
    return PlatformMediaService().PlaySoundFile(name, flags);
  }
  std::vector<std::string> soundCalls;
};

class RealMedia : public ::testing::Test {
 protected:
  void SetUp() override {
    HostSettings = HostSettingsRecord();
    AttachMediaService(&service);
  }
  void TearDown() override { AttachMediaService(nullptr); }

  std::string Mp3Mode() {
    char mode[64] = {};
    PlatformMediaService().SendString("status MP3Play mode", mode, 63);
    return mode;
  }

  Music music;
  RecordingService service;
};

using WavPlayback = RealMedia;
using Mp3Playback = RealMedia;
using NoWaveDevice = RealMedia;
using SimulatedCd = RealMedia;

TEST_F(WavPlayback, LoopsTheFileUntilStopped) {
  ASSERT_GE(waveOutGetNumDevs(), 1u) << "the test HOME gives a wave device";
  HostSettings.BgmFile = MusicFile("short beep.wav");
  // One pass of the file, played once, as the measure of the loop.
  ASSERT_TRUE(PlaySoundA(HostSettings.BgmFile.c_str(), nullptr, SND_SYNC | SND_NODEFAULT));
  ASSERT_TRUE(CaptureSettles(10));
  const Capture once = ReadCapture();
  ASSERT_GT(once.sound, 0) << "a single pass is heard";

  music.PlayWav();
  ASSERT_EQ(service.soundCalls.size(), 1u);
  // Asynchronous: it returned at once; the loop goes on and on.
  EXPECT_TRUE(WaitFor([&] { return ReadCapture().sound - once.sound >= 4 * once.sound; }, 30))
      << "heard " << ReadCapture().sound - once.sound << " after one pass of " << once.sound;
  music.StopWav();
  ASSERT_TRUE(CaptureSettles(5)) << "the capture keeps growing after StopWav";
  const Capture stopped = ReadCapture();
  Sleep(1000);
  EXPECT_EQ(ReadCapture().bytes, stopped.bytes) << "sound after StopWav";
}

TEST_F(Mp3Playback, APathWithSpacesPlaysEndsStartsAgainAndFreesTheAlias) {
  HostSettings.BgmFile = MusicFile("short tune.mp3");
  const Capture before = ReadCapture();
  music.PlayMp3();
  ASSERT_TRUE(Mp3IsPlaying()) << "mode " << Mp3Mode();
  // The tune is one second long; it ends and the device reports it stopped.
  ASSERT_TRUE(WaitFor([] { return !Mp3IsPlaying(); }, 10)) << "mode " << Mp3Mode();
  ASSERT_TRUE(CaptureSettles(10, true));
  const long long first = ReadCapture().sound - before.sound;
  ASSERT_GT(first, 0) << "the first play is heard";

  // The next tick of the run's one-second timer starts it again from 0.
  music.RepeatMp3();
  EXPECT_TRUE(Mp3IsPlaying()) << "mode " << Mp3Mode();
  char position[32] = {};
  PlatformMediaService().SendString("status MP3Play position", position, 31);
  EXPECT_LT(std::atoi(position), 500) << "restarted at " << position;
  ASSERT_TRUE(WaitFor([] { return !Mp3IsPlaying(); }, 10));
  ASSERT_TRUE(CaptureSettles(10, true));
  const long long second = ReadCapture().sound - before.sound - first;
  EXPECT_GT(second, first / 2) << "the second play is heard";

  // A tick while it plays leaves it alone.
  music.RepeatMp3();
  Sleep(300);
  PlatformMediaService().SendString("status MP3Play position", position, 31);
  EXPECT_GE(std::atoi(position), 150) << "a playing MP3 was restarted";

  music.StopMp3();
  EXPECT_NE(PlatformMediaService().SendString("status MP3Play mode", nullptr, 0), 0)
      << "MP3Play is still open";
  const std::string open = "open \"" + HostSettings.BgmFile + "\" type MPEGVideo Alias MP3Play";
  EXPECT_EQ(PlatformMediaService().SendString(open.c_str(), nullptr, 0), 0);
  EXPECT_EQ(PlatformMediaService().SendString("close MP3Play", nullptr, 0), 0);
}

TEST_F(Mp3Playback, AFileThatDoesNotOpenPlaysNothingAndNothingFails) {
  // The module's mode text keeps the last answer; give it a stopped one, as
  // a run finds it before its first query.
  HostSettings.BgmFile = MusicFile("short tune.mp3");
  const std::string open = "open \"" + HostSettings.BgmFile + "\" type MPEGVideo Alias MP3Play";
  ASSERT_EQ(PlatformMediaService().SendString(open.c_str(), nullptr, 0), 0);
  ASSERT_FALSE(Mp3IsPlaying());
  ASSERT_EQ(PlatformMediaService().SendString("close MP3Play", nullptr, 0), 0);

  HostSettings.BgmFile = MusicFile("no such tune.mp3");
  music.PlayMp3();
  EXPECT_FALSE(Mp3IsPlaying());
  music.RepeatMp3();
  EXPECT_FALSE(Mp3IsPlaying());
  music.StopMp3();
  EXPECT_NE(PlatformMediaService().SendString("status MP3Play mode", nullptr, 0), 0);
}

TEST_F(NoWaveDevice, PlayWavDoesNothingAndStopWavDoesNoHarm) {
  ASSERT_EQ(waveOutGetNumDevs(), 0u) << "this run has no wave device";
  HostSettings.BgmFile = MusicFile("short beep.wav");
  music.PlayWav();
  EXPECT_TRUE(service.soundCalls.empty());
  music.StopWav();
  ASSERT_EQ(service.soundCalls.size(), 1u);
  EXPECT_EQ(service.soundCalls[0], "(none)");
}

// The simulated CD drive: its disc is set in this process's environment
// before each open, where the driver reads it.
void InsertDisc(const char* tracks) {
  _putenv_s("NOCTEVA_SIM_CD_TRACKS", tracks);
}

// The driver's log of the messages it received ("<ms> <mode> <track> |
// <command>"), the commands only.
std::string CdLogPath() {
  char folder[MAX_PATH];
  GetTempPathA(sizeof folder, folder);
  return std::string(folder) + "nocteva simulated cd.log";
}

void StartCdLog() {
  DeleteFileA(CdLogPath().c_str());
  _putenv_s("NOCTEVA_SIM_CD_LOG", CdLogPath().c_str());
}

std::vector<std::string> CdLogCommands() {
  std::vector<std::string> commands;
  FILE* file = std::fopen(CdLogPath().c_str(), "rb");
  if (!file) return commands;
  char line[512];
  while (std::fgets(line, sizeof line, file)) {
    std::string text(line);
    const size_t bar = text.find("| ");
    if (bar == std::string::npos) continue;
    text = text.substr(bar + 2);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    commands.push_back(text);
  }
  std::fclose(file);
  return commands;
}

// The drive's current track while it plays, 0 while it does not.
int PlayingTrack() {
  char mode[64] = {}, track[64] = {};
  PlatformMediaService().SendString("status cdaudio mode", mode, 63);
  PlatformMediaService().SendString("status cdaudio current track", track, 63);
  return std::string(mode) == "playing" ? std::atoi(track) : 0;
}

TEST_F(SimulatedCd, RepeatKeepsTheChosenTrackPlaying) {
  struct Case {
    int16_t repeat;
  };
  // 1.5 s, 2 s and 1.5 s: several ends in the six seconds of a case.
  const Case cases[] = {{2}, {3}, {0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.repeat);
    InsertDisc("1500,2000,1500");
    StartCdLog();
    HostSettings.BgmRepeat = c.repeat;
    music.StartCd();
    int polls = 0, heard = 0;
    for (; polls < 30; ++polls) {
      Sleep(200);
      // What plays just before the poll: the chosen track (or, with 0, the
      // disc) but for the moment between an end and the poll after it.
      const int before = PlayingTrack();
      if (c.repeat == 0 ? before != 0 : before == c.repeat) ++heard;
      music.PollCd();
      ASSERT_TRUE(CdPolling);
      // Right after a poll that found it silent or on another track it plays
      // again. A track the poll found playing is left alone, and may reach
      // its end between the poll and this look (the drive plays in real
      // time); the count of `heard` shows that such ends are caught.
      const int after = PlayingTrack();
      const bool wasPlaying = c.repeat == 0 ? before != 0 : before == c.repeat;
      if (wasPlaying) continue;
      if (c.repeat == 0) {
        EXPECT_NE(after, 0) << "poll " << polls;
      } else {
        EXPECT_EQ(after, c.repeat) << "poll " << polls;
      }
    }
    music.StopCd();
    const std::vector<std::string> log = CdLogCommands();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "open");
    EXPECT_EQ(log[1], "set time format tmsf");
    EXPECT_EQ(log[log.size() - 2], "stop");
    EXPECT_EQ(log.back(), "close");
    EXPECT_GE(heard, polls * 3 / 4) << heard << " of " << polls << " polls";
  }
}

TEST_F(SimulatedCd, ATrackBeyondTheDiscStaysSilentWhilePollingGoesOn) {
  InsertDisc("1500,1000,1200");
  HostSettings.BgmRepeat = 4;
  music.StartCd();
  for (int polls = 0; polls < 10; ++polls) {
    Sleep(200);
    music.PollCd();
    ASSERT_TRUE(CdPolling);
    EXPECT_EQ(PlayingTrack(), 0);
  }
  music.StopCd();
}

TEST_F(SimulatedCd, WithoutADiscOrADriveTheFirstPollEndsPolling) {
  const char* discs[] = {"none", nullptr};
  for (const char* disc : discs) {
    SCOPED_TRACE(disc ? disc : "no drive");
    if (disc) {
      InsertDisc(disc);
    } else {
      _putenv("NOCTEVA_SIM_CD_TRACKS=");
    }
    HostSettings.BgmRepeat = 0;
    music.StartCd();
    music.PollCd();
    EXPECT_FALSE(CdPolling);
    music.StopCd();
  }
}

}  // namespace
