// Music: the music module Velmora_BGM, as the run form calls it through
// MusicOperations: audio-CD music (StartCd, PollCd, StopCd and CdPolling,
// which reads the module's flag; cd_music.cpp) and music-file playback
// (PlayMp3, RepeatMp3, StopMp3, PlayWav, StopWav; file_music.cpp) of
// HostSettings' BgmRepeat and BgmFile, through the media service attached
// with AttachMediaService (media_service.h). None takes arguments or reports
// an error; with no service attached they do nothing and PollCd ends
// polling. The module's state is that of its files, one for the process,
// whatever Music object the operations are called on.
#pragma once

#include "music/music_operations.h"

class Music final : public MusicOperations {
 public:
  void StartCd() override;
  void PollCd() override;
  void StopCd() override;
  bool CdPolling() const override;
  void PlayWav() override;
  void StopWav() override;
  void PlayMp3() override;
  void RepeatMp3() override;
  void StopMp3() override;
};
