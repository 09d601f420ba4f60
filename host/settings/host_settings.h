// HostSettings: the host's one settings record, filled by LoadSettings at
// start (configure and run modes), changed only by the settings dialog.
// Texts are in the system's ANSI code page, as the profile functions give
// them.
#pragma once

#include <cstdint>
#include <string>

struct HostSettingsRecord {
  // Music source: 0 none, 1 audio CD, 2 music file; any other value plays
  // nothing.
  int16_t BgmKind = 0;
  // The audio-CD track to play over and over; 0 plays the disc.
  int16_t BgmRepeat = 0;
  // Full path of the music file, or empty.
  std::string BgmFile;
  // Start folder of the dialog's file picker (never stored).
  std::string BgmFolder;
};

extern HostSettingsRecord HostSettings;
