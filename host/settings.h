// The settings file Nocteva.ini beside the host: ReadSetting, WriteSetting
// and LoadSettings over the profile seam. Section "Section", keys "BGM区分",
// "BGMﾘﾋﾟｰﾄ" and "BGMﾌｧｲﾙ" as their code page 932 bytes whatever the
// system's code page, so the file is the same on every system.
#pragma once

#include <string>

#include "profile_api.h"

extern const char kSettingsSection[];   // "Section"
extern const char kSettingsFileName[];  // "Nocteva.ini"
extern const char kKeyBgmKind[];        // 42 47 4D 8B E6 95 AA
extern const char kKeyBgmRepeat[];      // 42 47 4D D8 CB DF B0 C4
extern const char kKeyBgmFile[];        // 42 47 4D CC A7 B2 D9

// The key's value, at most 255 bytes, or empty when the file, section or key
// is missing.
std::string ReadSetting(ProfileApi& profile, const std::string& section,
                        const std::string& key, const std::string& file);

// Writes one key (names cut to their first 128 bytes); an empty value writes
// an empty value. A failed write is not reported.
void WriteSetting(ProfileApi& profile, const std::string& section,
                  const std::string& key, const std::string& value,
                  const std::string& file);

// Fills HostSettings from hostFolder\Nocteva.ini; a missing file, section,
// key or number leaves the defaults. decimalSeparator is the locale's.
void LoadSettings(ProfileApi& profile, const std::string& hostFolder,
                  char decimalSeparator = '.');
