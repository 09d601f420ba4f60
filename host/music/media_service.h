// MediaService: the platform's media control interface and sound-playing
// call as the music module uses them. One Win32 implementation
// (win32_media_service.cpp, over winmm) and one simulated drive for tests.
// All calls come from the host's one user-interface thread. The module uses
// the one attached with AttachMediaService.
#pragma once

#include <cstdint>

class MediaService {
 public:
  virtual ~MediaService() = default;

  // Sends a media command string (ANSI) with no notification window. The
  // answer, if any, is written into `answer` (room for `answerLength`
  // characters plus the terminating NUL; null when the length is 0).
  // Returns 0 on success, otherwise the media interface's error code.
  virtual int32_t SendString(const char* command, char* answer,
                             uint32_t answerLength) = 0;

  // Writes the text of error `code` into `text` (room for `textLength`
  // characters). False when there is no text for it.
  virtual bool GetErrorString(int32_t code, char* text,
                              uint32_t textLength) = 0;

  // Number of waveform-audio output devices.
  virtual int32_t WaveOutDeviceCount() = 0;

  // The sound-playing call with no module handle: plays the sound `name`
  // with `flags`; a null name with flags 0 stops the sound that is playing.
  virtual bool PlaySoundFile(const char* name, uint32_t flags) = 0;
};

// The sound-playing flags the module uses, with the platform's values.
constexpr uint32_t kSoundAsync = 0x0001;  // SND_ASYNC
constexpr uint32_t kSoundLoop = 0x0008;   // SND_LOOP

// The media service the music module's operations use; null detaches it.
void AttachMediaService(MediaService* service);
// The service attached last, or null when none is.
MediaService* AttachedMediaService();
