// The settings file Nocteva.ini beside the host: ReadSetting and
// LoadSettings over the profile seam (the save is settings_save.h). Section "Section", keys "BGM区分",
// "BGMﾘﾋﾟｰﾄ" and "BGMﾌｧｲﾙ" as their code page 932 bytes whatever the
// system's code page, so the file is the same on every system.
#pragma once

#include <string>

#include "platform/profile_api.h"

extern const char kSettingsSection[];   // "Section"
extern const char kSettingsFileName[];  // "Nocteva.ini"
extern const char kKeyBgmKind[];        // 42 47 4D 8B E6 95 AA
extern const char kKeyBgmRepeat[];      // 42 47 4D D8 CB DF B0 C4
extern const char kKeyBgmFile[];        // 42 47 4D CC A7 B2 D9

// The key's value whole, however long (up to its first NUL), or empty when
// the file, section or key is missing. The reader is asked again with a
// buffer twice as large for as long as its answer may have been cut (a
// value beyond 32 MiB, which no settings file holds, reads as empty).
std::string ReadSetting(ProfileApi& profile, const std::string& section,
                        const std::string& key, const std::string& file);

// Fills HostSettings from hostFolder\Nocteva.ini, starting from a zero and
// empty record: a missing file, section, key or number leaves the defaults;
// a number is floored to 16 bits (2.7 -> 2, -0.5 -> -1) or, outside them,
// left 0; a music file that does not open is dropped, and a music-file
// choice (kind 2) without one falls back to 0; BgmFolder is the file's
// folder, or hostFolder without a file. A file path longer than the
// profile functions take (PathTooLongForCalls) is not read: the defaults.
// decimalSeparator is the locale's.
void LoadSettings(ProfileApi& profile, const std::string& hostFolder,
                  char decimalSeparator = '.');
