// The simulated CD drive of the tests: an MCI driver DLL that Wine's winmm
// loads as the device "cdaudio" (registered in the test prefix), so that
// the real Nocteva.scr sends its CD commands through the platform's own
// command parser to it.
//
// The disc comes from the environment of the process that opens the device:
//   NOCTEVA_SIM_CD_TRACKS  track lengths in milliseconds, "3000,2500,2000";
//                          "none": a drive with no disc; unset: no drive
//                          at all (the open fails as without a CD drive)
//   NOCTEVA_SIM_CD_LOG     file that receives one line per message, with the
//                          drive's state at that moment:
//                          "<ms> <mode> <track> | <command> [-> <answer>]"
// It plays on a clock (GetTickCount): a play runs on through the following
// tracks up to its end; at the end of the disc the drive stops and goes back
// to the start of track 1, so that a plain play starts the disc again.
#include <windows.h>
#include <mmsystem.h>
#include <mmddk.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr DWORD kFramesPerSecond = 75;

struct Drive {
  bool tmsf = false;
  std::vector<DWORD> trackMs;  // track lengths
  DWORD mode = MCI_MODE_STOP;
  DWORD positionMs = 0;  // from the start of track 1
  DWORD endMs = 0;       // where the current play stops
  DWORD since = 0;       // tick count at which positionMs was taken
  DWORD openedAt = 0;
  std::string log;
};

Drive drive;

bool HasDisc() { return !drive.trackMs.empty(); }

DWORD DiscMs() {
  DWORD total = 0;
  for (DWORD ms : drive.trackMs) total += ms;
  return total;
}

DWORD TrackStartMs(DWORD track) {
  DWORD start = 0;
  for (DWORD t = 1; t < track && t <= drive.trackMs.size(); ++t) start += drive.trackMs[t - 1];
  return start;
}

// Moves the drive's clock on to now.
void Update() {
  const DWORD now = GetTickCount();
  if (drive.mode == MCI_MODE_PLAY) {
    drive.positionMs += now - drive.since;
    if (drive.positionMs >= drive.endMs) {
      drive.positionMs = drive.endMs >= DiscMs() ? 0 : drive.endMs;
      drive.mode = MCI_MODE_STOP;
    }
  }
  drive.since = now;
}

DWORD CurrentTrack() {
  DWORD end = 0;
  for (DWORD t = 0; t < drive.trackMs.size(); ++t) {
    end += drive.trackMs[t];
    if (drive.positionMs < end) return t + 1;
  }
  return static_cast<DWORD>(drive.trackMs.size());
}

const char* ModeName(DWORD mode) {
  switch (mode) {
    case MCI_MODE_PLAY: return "playing";
    case MCI_MODE_PAUSE: return "paused";
    case MCI_MODE_NOT_READY: return "not-ready";
    default: return "stopped";
  }
}

void Log(const std::string& line) {
  if (drive.log.empty()) return;
  FILE* file = std::fopen(drive.log.c_str(), "ab");
  if (!file) return;
  std::fprintf(file, "%lu %s %lu | %s\n",
               static_cast<unsigned long>(GetTickCount() - drive.openedAt),
               HasDisc() ? ModeName(drive.mode) : "no-disc",
               static_cast<unsigned long>(HasDisc() ? CurrentTrack() : 0), line.c_str());
  std::fclose(file);
}

std::string TwoDigits(DWORD v) {
  char text[8];
  std::snprintf(text, sizeof text, "%02lu", static_cast<unsigned long>(v % 100));
  return text;
}

// A position in the drive's time format, packed as MCI passes it, and its
// text.
DWORD PackPosition(DWORD ms, std::string* text) {
  DWORD track = 1;
  DWORD offset = ms;
  if (drive.tmsf) {
    while (track < drive.trackMs.size() && offset >= drive.trackMs[track - 1]) {
      offset -= drive.trackMs[track - 1];
      ++track;
    }
  }
  const DWORD frames = offset * kFramesPerSecond / 1000;
  const DWORD m = frames / (60 * kFramesPerSecond);
  const DWORD s = frames / kFramesPerSecond % 60;
  const DWORD f = frames % kFramesPerSecond;
  if (drive.tmsf) {
    *text = TwoDigits(track) + ":" + TwoDigits(m) + ":" + TwoDigits(s) + ":" + TwoDigits(f);
    return MCI_MAKE_TMSF(track, m, s, f);
  }
  *text = TwoDigits(m) + ":" + TwoDigits(s) + ":" + TwoDigits(f);
  return MCI_MAKE_MSF(m, s, f);
}

bool UnpackPosition(DWORD packed, DWORD* ms) {
  DWORD base = 0, m, s, f;
  if (drive.tmsf) {
    const DWORD track = MCI_TMSF_TRACK(packed);
    if (track < 1 || track > drive.trackMs.size()) return false;
    base = TrackStartMs(track);
    m = MCI_TMSF_MINUTE(packed), s = MCI_TMSF_SECOND(packed), f = MCI_TMSF_FRAME(packed);
  } else {
    m = MCI_MSF_MINUTE(packed), s = MCI_MSF_SECOND(packed), f = MCI_MSF_FRAME(packed);
  }
  *ms = base + (m * 60 + s) * 1000 + f * 1000 / kFramesPerSecond;
  return true;
}

// The value of an environment variable; false when it is not set.
bool Environment(const char* name, std::string* value) {
  char text[1024];
  const DWORD n = GetEnvironmentVariableA(name, text, sizeof text);
  if (n == 0 || n >= sizeof text) return false;
  value->assign(text, n);
  return true;
}

// False when there is no drive.
bool LoadDisc() {
  drive.trackMs.clear();
  if (!Environment("NOCTEVA_SIM_CD_LOG", &drive.log)) drive.log.clear();
  std::string tracks;
  if (!Environment("NOCTEVA_SIM_CD_TRACKS", &tracks)) return false;
  for (const char* p = tracks.c_str(); *p;) {
    char* next = nullptr;
    const unsigned long ms = std::strtoul(p, &next, 10);
    if (next == p) break;
    if (ms > 0) drive.trackMs.push_back(static_cast<DWORD>(ms));
    p = *next == ',' ? next + 1 : next;
  }
  return true;
}

DWORD Open() {
  if (!LoadDisc()) return MCIERR_CANNOT_LOAD_DRIVER;
  drive.tmsf = false;
  drive.mode = HasDisc() ? MCI_MODE_STOP : MCI_MODE_NOT_READY;
  drive.positionMs = 0;
  drive.openedAt = drive.since = GetTickCount();
  Log("open");
  return 0;
}

DWORD Close() {
  Update();
  Log("close");
  drive.mode = HasDisc() ? MCI_MODE_STOP : MCI_MODE_NOT_READY;
  return 0;
}

DWORD Set(DWORD flags, const MCI_SET_PARMS* parms) {
  if (!parms || !(flags & MCI_SET_TIME_FORMAT)) {
    Log("set (other) -> unsupported");
    return MCIERR_UNSUPPORTED_FUNCTION;
  }
  if (parms->dwTimeFormat == MCI_FORMAT_TMSF) {
    drive.tmsf = true;
    Log("set time format tmsf");
  } else if (parms->dwTimeFormat == MCI_FORMAT_MSF) {
    drive.tmsf = false;
    Log("set time format msf");
  } else {
    Log("set time format " + std::to_string(parms->dwTimeFormat) + " -> bad time format");
    return MCIERR_BAD_TIME_FORMAT;
  }
  return 0;
}

DWORD NotReady(const std::string& what) {
  Log(what + " -> not ready");
  return MCIERR_DEVICE_NOT_READY;
}

DWORD Status(DWORD flags, MCI_STATUS_PARMS* parms) {
  if (!parms || !(flags & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
  Update();
  switch (parms->dwItem) {
    case MCI_STATUS_MODE:
      parms->dwReturn = MAKEMCIRESOURCE(drive.mode, drive.mode);
      Log(std::string("status mode -> ") + ModeName(drive.mode));
      return MCI_RESOURCE_RETURNED;
    case MCI_STATUS_CURRENT_TRACK:
      if (!HasDisc()) return NotReady("status current track");
      parms->dwReturn = CurrentTrack();
      Log("status current track -> " + std::to_string(parms->dwReturn));
      return 0;
    case MCI_STATUS_NUMBER_OF_TRACKS:
      if (!HasDisc()) return NotReady("status number of tracks");
      parms->dwReturn = static_cast<DWORD>(drive.trackMs.size());
      Log("status number of tracks -> " + std::to_string(parms->dwReturn));
      return 0;
    case MCI_STATUS_POSITION: {
      std::string text;
      if (flags & MCI_TRACK) {
        const std::string what = "status position track " + std::to_string(parms->dwTrack);
        if (!HasDisc()) return NotReady(what);
        if (parms->dwTrack < 1 || parms->dwTrack > drive.trackMs.size()) {
          Log(what + " -> out of range");
          return MCIERR_OUTOFRANGE;
        }
        parms->dwReturn = PackPosition(TrackStartMs(parms->dwTrack), &text);
        Log(what + " -> " + text);
      } else {
        if (!HasDisc()) return NotReady("status position");
        parms->dwReturn = PackPosition(drive.positionMs, &text);
        Log("status position -> " + text);
      }
      return drive.tmsf ? MCI_COLONIZED4_RETURN : MCI_COLONIZED3_RETURN;
    }
    default:
      Log("status item " + std::to_string(parms->dwItem) + " -> unsupported");
      return MCIERR_UNSUPPORTED_FUNCTION;
  }
}

DWORD Play(DWORD flags, const MCI_PLAY_PARMS* parms) {
  Update();
  const bool hasFrom = parms && (flags & MCI_FROM);
  const bool hasTo = parms && (flags & MCI_TO);
  if (!HasDisc()) return NotReady(hasFrom ? "play from" : "play");
  DWORD from = drive.positionMs;
  DWORD to = DiscMs();
  std::string line = "play", text;
  if (hasFrom) {
    if (!UnpackPosition(parms->dwFrom, &from)) {
      Log("play from (no track) -> out of range");
      return MCIERR_OUTOFRANGE;
    }
    PackPosition(from, &text);
    line += " from " + text;
  }
  if (hasTo) {
    if (!UnpackPosition(parms->dwTo, &to)) {
      Log(line + " to (no track) -> out of range");
      return MCIERR_OUTOFRANGE;
    }
    PackPosition(to, &text);
    line += " to " + text;
  }
  if (from >= DiscMs() || to > DiscMs() || from > to) {
    Log(line + " -> out of range");
    return MCIERR_OUTOFRANGE;
  }
  drive.positionMs = from;
  drive.endMs = to;
  drive.mode = from < to ? MCI_MODE_PLAY : MCI_MODE_STOP;
  Log(line);
  return 0;
}

DWORD Stop() {
  Update();
  if (!HasDisc()) return NotReady("stop");
  drive.mode = MCI_MODE_STOP;
  Log("stop");
  return 0;
}

DWORD Pause() {
  Update();
  if (!HasDisc()) return NotReady("pause");
  if (drive.mode == MCI_MODE_PLAY) drive.mode = MCI_MODE_PAUSE;
  Log("pause");
  return 0;
}

DWORD Resume() {
  Update();
  if (!HasDisc()) return NotReady("resume");
  if (drive.mode == MCI_MODE_PAUSE) drive.mode = MCI_MODE_PLAY;
  Log("resume");
  return 0;
}

}  // namespace

extern "C" LRESULT CALLBACK DriverProc(DWORD_PTR id, HDRVR, UINT message, LPARAM p1, LPARAM p2) {
  switch (message) {
    case DRV_LOAD: case DRV_FREE: case DRV_ENABLE: case DRV_DISABLE: case DRV_CLOSE:
      return 1;
    case DRV_OPEN: {
      auto* parms = reinterpret_cast<MCI_OPEN_DRIVER_PARMS*>(p2);
      if (!parms) return 0xFFFFFFFF;  // the session instance
      parms->wCustomCommandTable = MCI_NO_COMMAND_TABLE;
      parms->wType = MCI_DEVTYPE_CD_AUDIO;
      return parms->wDeviceID;
    }
    case DRV_QUERYCONFIGURE: case DRV_CONFIGURE:
      return 0;
    case DRV_INSTALL: case DRV_REMOVE:
      return DRVCNF_OK;
    default:
      break;
  }
  if (id == 0xFFFFFFFF) return MCIERR_UNSUPPORTED_FUNCTION;
  const DWORD flags = static_cast<DWORD>(p1);
  switch (message) {
    case MCI_OPEN_DRIVER: return Open();
    case MCI_CLOSE_DRIVER: return Close();
    case MCI_SET: return Set(flags, reinterpret_cast<const MCI_SET_PARMS*>(p2));
    case MCI_STATUS: return Status(flags, reinterpret_cast<MCI_STATUS_PARMS*>(p2));
    case MCI_PLAY: return Play(flags, reinterpret_cast<const MCI_PLAY_PARMS*>(p2));
    case MCI_STOP: return Stop();
    case MCI_PAUSE: return Pause();
    case MCI_RESUME: return Resume();
    default:
      Log("message " + std::to_string(message) + " -> unsupported");
      return MCIERR_UNRECOGNIZED_COMMAND;
  }
}
