/*
 * Keeps an audio CD playing through media command strings. StartCd opens the device, repeated
 * PollCd calls check it and send a play when needed, and StopCd stops and closes it. Each poll
 * compares the drive's state with HostSettings.BgmRepeat and leaves its outcome in the global
 * CdPolling. Without an attached service nothing is sent.
 */
#include "music/cd_music.h"

#include <cctype>
#include <cstring>

#include "music/mci_helper.h"
#include "music/media_service.h"
#include "music/music.h"
#include "settings/host_settings.h"

bool CdPolling = false;

namespace {

struct CdState {
  // The mode text keeps what the last successful mode query wrote; one
  // character more than the answer length for the final NUL.
  char modeText[kCdModeLength + 1] = {};
};

CdState cd;

bool ModeIsStopped() {
  cd.modeText[kCdModeLength] = '\0';
  return std::strncmp(cd.modeText, "stopped", 7) == 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One poll; false when the state of the CD cannot be read.
bool PollOnce(MediaService& service) {
  const std::string track = QueryMci(service, "status cdaudio current track");
  if (IsMciErrorResult(track)) return false;
  // The count serves only as a second test that the disc can be read; its value is not used.
  const std::string count = QueryMci(service, "status cdaudio number of tracks");
  if (IsMciErrorResult(count)) return false;
  service.SendString("status cdaudio mode", cd.modeText, kCdModeLength);
  const bool stopped = ModeIsStopped();

  const int repeat = HostSettings.BgmRepeat;
  if (repeat == 0) {
    if (stopped) PlayMci(service, "cdaudio", "", "");
    return true;
  }
  double current = 0;
  if (!ReadTrackNumber(track, &current)) return false;
  // With BgmRepeat 2 and current track 3, the position of track 2 is queried and play starts
  // there. No end is given, so playback runs on into track 3 until a later poll brings it back.
  if (current != repeat || stopped) {
    const std::string start = QueryMci(
        service, "status cdaudio position track " + std::to_string(repeat));
    PlayMci(service, "cdaudio", start, "");
  }
  return true;
}

}  // namespace

bool IsMciErrorResult(const std::string& result) {
  std::string upper = result;
  for (char& c : upper) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // QueryMci's marker, such as "Error:263", becomes "ERROR:263" and matches.
  return upper.find("ERR") != std::string::npos;
}

bool ReadTrackNumber(const std::string& text, double* value) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  double number = 0;
  int digits = 0;
  for (; i < n && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
    number = number * 10 + (text[i] - '0');
  }
  if (i < n && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < n && std::isdigit(static_cast<unsigned char>(text[i]));
         ++i, ++digits, scale /= 10) {
      number += (text[i] - '0') * scale;
    }
  }
  while (i < n && IsBlank(text[i])) ++i;
  // The whole text must be used up: " 2.5 " gives 2 + 5 * 0.1 = 2.5, while "2a", "." and an empty
  // text fail and leave *value untouched.
  if (digits == 0 || i != n) return false;
  *value = negative ? -number : number;
  return true;
}

void Music::StartCd() {
  MediaService* service = AttachedMediaService();
  if (!service) return;
  service->SendString("open cdaudio", nullptr, 0);
  // Positions then count as track, minute, second and frame, so a track's start can be passed on
  // to play.
  service->SendString("set cdaudio time format tmsf", nullptr, 0);
}

void Music::PollCd() {
  ::CdPolling = true;
  MediaService* service = AttachedMediaService();
  bool readable = false;
  try {
    readable = service && PollOnce(*service);
  } catch (...) {
    // Any unexpected failure ends polling like an unreadable drive.
    readable = false;
  }
  // A missing service, an unreadable state and an exception all end here; the next PollCd call
  // sets the flag again before trying.
  if (!readable) ::CdPolling = false;
}

bool Music::CdPolling() const { return ::CdPolling; }

void Music::StopCd() {
  MediaService* service = AttachedMediaService();
  if (!service) return;
  service->SendString("stop cdaudio", nullptr, 0);
  service->SendString("close cdaudio", nullptr, 0);
}
