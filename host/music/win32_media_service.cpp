#include "music/win32_media_service.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstring>
#include <string>

#include "runtime/win32_com_apartment.h"
#include "runtime/win32_path_forms.h"
#include "runtime/win32_text.h"

namespace {

// The sound-playing call opens a file through the multimedia file
// functions, which take a name of fewer than MAX_PATH bytes only (measured
// under Wine: a path of 163 Japanese and other letters, 303 bytes in code
// page 932, does not play; its short form does). A longer name goes in its
// short form where the file system has one.
std::string PlayableName(const char* name) {
  if (std::strlen(name) < MAX_PATH) return name;
  std::string shortName;
  return ShortAnsiPath(WideFromAnsi(name), &shortName) && shortName.size() < MAX_PATH
             ? shortName
             : std::string(name);
}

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
    if (name == nullptr) return PlaySoundA(nullptr, nullptr, flags) != FALSE;
    return PlaySoundA(PlayableName(name).c_str(), nullptr, flags) != FALSE;
  }
};

}  // namespace

MediaService& PlatformMediaService() {
  static Win32MediaService service;
  return service;
}
