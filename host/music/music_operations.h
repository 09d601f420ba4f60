// MusicOperations: the background-music operations the run form calls, as
// an interface so that the run form's tests can record them. The real ones
// are the music module's, Music (music.h).
// None takes arguments and none reports an error.
#pragma once

class MusicOperations {
 public:
  virtual ~MusicOperations() = default;
  virtual void StartCd() = 0;
  virtual void PollCd() = 0;
  virtual void StopCd() = 0;
  // The module's CdPolling flag as PollCd left it.
  virtual bool CdPolling() const = 0;
  virtual void PlayWav() = 0;
  virtual void StopWav() = 0;
  virtual void PlayMp3() = 0;
  virtual void RepeatMp3() = 0;
  virtual void StopMp3() = 0;
};
