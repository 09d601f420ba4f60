// ReadSetting and LoadSettings over the profile seam.
#include "settings/settings.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/lenient_numbers.h"
#include "settings/host_settings.h"
#include "settings/paths.h"

const char kSettingsSection[] = "Section";
const char kSettingsFileName[] = "Nocteva.ini";
// The key names as their code page 932 bytes, spelt out so that the source
// file's own encoding cannot change them: "BGM区分", "BGMﾘﾋﾟｰﾄ", "BGMﾌｧｲﾙ".
const char kKeyBgmKind[] = "BGM\x8B\xE6\x95\xAA";
const char kKeyBgmRepeat[] = "BGM\xD8\xCB\xDF\xB0\xC4";
const char kKeyBgmFile[] = "BGM\xCC\xA7\xB2\xD9";

namespace {

// The reader's first buffer, and the largest it is given: far beyond the
// longest path (32,767 UTF-16 characters, two bytes each in a double-byte
// code page) and the largest settings file the save reads.
constexpr std::size_t kFirstValueBuffer = 256;
constexpr std::size_t kLargestValueBuffer = std::size_t(1) << 25;

// A numeric key: empty gives 0; otherwise the next whole number at or below
// the value, kept only when the text is a number within 16 bits.
void ReadWholeNumber(ProfileApi& profile, const std::string& key,
                     const std::string& file, char decimalSeparator,
                     int16_t* field) {
  const std::string text = ReadSetting(profile, kSettingsSection, key, file);
  if (text.empty()) {
    *field = 0;
    return;
  }
  double value = 0.0;
  int16_t whole = 0;
  if (TextToNumber(text, decimalSeparator, &value) &&
      FloorToInt16(value, &whole)) {
    *field = whole;
  }
}

}  // namespace

std::string ReadSetting(ProfileApi& profile, const std::string& section,
                        const std::string& key, const std::string& file) {
  std::vector<char> buffer(kFirstValueBuffer);
  for (;;) {
    std::fill(buffer.begin(), buffer.end(), '\0');
    const std::size_t length =
        profile.ReadProfileValue(section.c_str(), key.c_str(), "",
                                 buffer.data(), buffer.size(), file.c_str());
    // A cut answer fills the buffer to size - 1, or to size - 2 when the
    // character that did not fit has two bytes: only a shorter one is
    // surely whole.
    if (length + 2 < buffer.size()) {
      buffer.back() = '\0';
      return std::string(buffer.data());
    }
    if (buffer.size() >= kLargestValueBuffer) return std::string();
    buffer.resize(buffer.size() * 2);
  }
}

void LoadSettings(ProfileApi& profile, const std::string& hostFolder,
                  char decimalSeparator) {
  // The record starts out zero and empty, as at the start of the process.
  HostSettings = HostSettingsRecord();
  const std::string file = HostFilePath(hostFolder, kSettingsFileName);
  // A path the profile functions cannot take is not handed to them: the
  // defaults stand (the entry procedure then says that the path is too
  // long).
  if (PathTooLongForCalls(file)) {
    HostSettings.BgmFolder = hostFolder;
    return;
  }

  ReadWholeNumber(profile, kKeyBgmKind, file, decimalSeparator,
                  &HostSettings.BgmKind);
  ReadWholeNumber(profile, kKeyBgmRepeat, file, decimalSeparator,
                  &HostSettings.BgmRepeat);

  // A music file that no longer opens is dropped whatever the kind; only a
  // music-file choice falls back to no music.
  HostSettings.BgmFile = ReadSetting(profile, kSettingsSection, kKeyBgmFile,
                                     file);
  if (!HostSettings.BgmFile.empty() &&
      !FileExists(profile, HostSettings.BgmFile)) {
    HostSettings.BgmFile.clear();
  }
  if (HostSettings.BgmFile.empty() && HostSettings.BgmKind == 2) {
    HostSettings.BgmKind = 0;
  }

  HostSettings.BgmFolder = HostSettings.BgmFile.empty()
                               ? hostFolder
                               : FolderOf(HostSettings.BgmFile);
}
