#include "music/win32_media_service.h"

#include <windows.h>
#include <mmsystem.h>

#include "runtime/win32_com_apartment.h"

namespace {

// Every call joins the thread's COM apartment first: the MCI driver of MP3
// files builds its DirectShow graph in the caller's apartment, and the host
// has always been in one before its first media command.
class Win32MediaService final : public MediaService {
 public:
  int32_t SendString(const char* command, char* answer,
                     uint32_t answerLength) override {
    JoinComApartment();
    return static_cast<int32_t>(
        mciSendStringA(command, answerLength ? answer : nullptr, answerLength,
                       nullptr));
  }

  bool GetErrorString(int32_t code, char* text, uint32_t textLength) override {
    JoinComApartment();
    return mciGetErrorStringA(static_cast<MCIERROR>(code), text, textLength) !=
           FALSE;
  }

  int32_t WaveOutDeviceCount() override {
    JoinComApartment();
    return static_cast<int32_t>(waveOutGetNumDevs());
  }

  bool PlaySoundFile(const char* name, uint32_t flags) override {
    JoinComApartment();
    return PlaySoundA(name, nullptr, flags) != FALSE;
  }
};

}  // namespace

MediaService& PlatformMediaService() {
  static Win32MediaService service;
  return service;
}
