// BgmMusic: the music module's operations behind the MusicOperations
// interface the run form calls.
#pragma once

#include "music/music_operations.h"

class BgmMusic final : public MusicOperations {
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
