#include "music/file_music.h"

#include <cstring>
#include <string>

#include "music/media_service.h"
#include "music/music.h"
#include "settings/host_settings.h"

namespace {

struct FileMusicState {
  // The MP3 mode text keeps what the last successful mode query wrote; one
  // character more than the answer length for the final NUL.
  char modeText[kMp3ModeLength + 1] = {};
};

FileMusicState music;

}  // namespace

void Music::PlayMp3() {
  MediaService* service = AttachedMediaService();
  if (!service) return;
  try {
    const std::string open =
        "open \"" + HostSettings.BgmFile + "\" type MPEGVideo Alias MP3Play";
    if (service->SendString(open.c_str(), nullptr, 0) == 0) {
      service->SendString("play MP3Play", nullptr, 0);
    }
  } catch (...) {
    // Skipped like any failing step: the run goes on without music.
  }
}

bool Mp3IsPlaying() {
  MediaService* service = AttachedMediaService();
  if (!service) return false;
  service->SendString("status MP3Play mode", music.modeText, kMp3ModeLength);
  music.modeText[kMp3ModeLength] = '\0';
  return std::strncmp(music.modeText, "playing", 7) == 0;
}

void Music::RepeatMp3() {
  MediaService* service = AttachedMediaService();
  if (!service || Mp3IsPlaying()) return;
  service->SendString("stop MP3Play", nullptr, 0);
  service->SendString("play MP3Play from 0", nullptr, 0);
}

void Music::StopMp3() {
  MediaService* service = AttachedMediaService();
  if (!service) return;
  service->SendString("stop MP3Play", nullptr, 0);
  service->SendString("close MP3Play", nullptr, 0);
}

void Music::PlayWav() {
  MediaService* service = AttachedMediaService();
  if (!service || service->WaveOutDeviceCount() <= 0) return;
  service->PlaySoundFile(HostSettings.BgmFile.c_str(), kSoundAsync | kSoundLoop);
}

void Music::StopWav() {
  MediaService* service = AttachedMediaService();
  if (!service) return;
  service->PlaySoundFile(nullptr, 0);
}
