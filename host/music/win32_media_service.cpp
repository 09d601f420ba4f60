#include "win32_media_service.h"

#include <windows.h>
#include <mmsystem.h>

namespace {

class Win32MediaService final : public MediaService {
 public:
  int32_t SendString(const char* command, char* answer,
                     uint32_t answerLength) override {
    return static_cast<int32_t>(
        mciSendStringA(command, answerLength ? answer : nullptr, answerLength,
                       nullptr));
  }

  bool GetErrorString(int32_t code, char* text, uint32_t textLength) override {
    return mciGetErrorStringA(static_cast<MCIERROR>(code), text, textLength) !=
           FALSE;
  }

  int32_t WaveOutDeviceCount() override {
    return static_cast<int32_t>(waveOutGetNumDevs());
  }

  bool PlaySoundFile(const char* name, uint32_t flags) override {
    return PlaySoundA(name, nullptr, flags) != FALSE;
  }
};

}  // namespace

MediaService& PlatformMediaService() {
  static Win32MediaService service;
  return service;
}
