// Music, the music module as the run form sees it through MusicOperations:
// each operation drives the devices, and CdPolling reads the module's flag.
#include "music/music.h"

#include <gtest/gtest.h>

#include "music/media_service.h"
#include "settings/host_settings.h"
#include "simulated_media_service.h"

namespace {

TEST(Music, OperationsDriveTheDevicesThroughTheModule) {
  SimulatedMediaService service;
  AttachMediaService(&service);
  HostSettings = HostSettingsRecord();
  Music music;
  MusicOperations& ops = music;

  service.InsertDisc({5000, 5000});
  ops.StartCd();
  // StartCd has only opened the device; it is this poll that finds the drive stopped and starts
  // it.
  ops.PollCd();
  EXPECT_TRUE(ops.CdPolling());
  EXPECT_EQ(service.CdMode(), SimulatedMediaService::Mode::kPlaying);
  ops.StopCd();
  EXPECT_FALSE(service.CdOpen());
  // The same service without its disc: the first query of the next poll fails, so polling ends.
  service.RemoveDisc();
  ops.StartCd();
  ops.PollCd();
  EXPECT_FALSE(ops.CdPolling());
  ops.StopCd();

  HostSettings.BgmFile = "C:\\a b\\c.mp3";
  service.AddMp3File(HostSettings.BgmFile, 3000);
  ops.PlayMp3();
  EXPECT_EQ(service.Mp3Mode(), SimulatedMediaService::Mode::kPlaying);
  // The 3000 ms song is over by then, so playing at position 0 afterwards can come only from the
  // restart in RepeatMp3.
  service.Advance(4000);
  ops.RepeatMp3();
  EXPECT_EQ(service.Mp3Mode(), SimulatedMediaService::Mode::kPlaying);
  EXPECT_EQ(service.Mp3PositionMs(), 0);
  ops.StopMp3();
  EXPECT_FALSE(service.Mp3Open());

  HostSettings.BgmFile = "C:\\a b\\c.wav";
  ops.PlayWav();
  EXPECT_TRUE(service.SoundLooping());
  ops.StopWav();
  EXPECT_FALSE(service.SoundLooping());
  // The service is local to this test, so it is detached before it goes out of scope.
  AttachMediaService(nullptr);
}

}  // namespace
