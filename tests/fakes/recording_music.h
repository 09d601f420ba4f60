// RecordingMusic: the music operations as a call log ("StartCd", "PollCd",
// ..., in the order called) for the run form's tests. CdPolling is what the
// test sets: the value PollCd leaves behind.
#pragma once

#include <string>
#include <vector>

#include "music/music_operations.h"

class RecordingMusic final : public MusicOperations {
 public:
  explicit RecordingMusic(std::vector<std::string>& log) : log_(log) {}

  // What CdPolling answers (after any PollCd).
  bool cdPolling = true;

  void StartCd() override;
  void PollCd() override;
  void StopCd() override;
  bool CdPolling() const override { return cdPolling; }
  void PlayWav() override;
  void StopWav() override;
  void PlayMp3() override;
  void RepeatMp3() override;
  void StopMp3() override;

 private:
  std::vector<std::string>& log_;
};
