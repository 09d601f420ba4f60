// SaveSettingsFile: the settings written into a copy, checked, flushed and
// moved over Nocteva.ini in one step.
#include "settings/settings_save.h"

#include "settings/paths.h"
#include "settings/settings.h"

const char kSettingsCopyName[] = "Nocteva.new";

namespace {

// Steps 2 to 6 of SaveSettingsFile; false at the first that fails.
bool WriteCheckAndMoveCopy(ProfileApi& profile, const std::string& file,
                           const std::string& copy,
                           const std::vector<SettingsKeyValue>& keys) {
  std::string before;
  const ProfileApi::FileRead read = profile.ReadWholeFile(file, &before);
  if (read == ProfileApi::FileRead::kFailed) return false;
  if (read == ProfileApi::FileRead::kMissing) before.clear();
  if (!profile.WriteNewFile(copy, before)) return false;

  for (const SettingsKeyValue& k : keys) {
    if (!WriteSetting(profile, kSettingsSection, k.key, k.value, copy)) {
      return false;
    }
  }

  // The reader must read the disk, not what the writer meant to put there.
  profile.FlushProfileCache(copy.c_str());
  for (const SettingsKeyValue& k : keys) {
    if (TrimProfileBlanks(ReadSetting(profile, kSettingsSection, k.key,
                                      copy)) != TrimProfileBlanks(k.value)) {
      return false;
    }
  }
  std::string written;
  if (profile.ReadWholeFile(copy, &written) != ProfileApi::FileRead::kRead ||
      !CopyHoldsTheSave(before, written, kSettingsSection, keys)) {
    return false;
  }

  return profile.FlushToDisk(copy) && profile.MoveOver(copy, file);
}

}  // namespace

bool SaveSettingsFile(ProfileApi& profile, const std::string& hostFolder,
                      const std::vector<SettingsKeyValue>& keys) {
  const std::string file = HostFilePath(hostFolder, kSettingsFileName);
  const std::string copy = HostFilePath(hostFolder, kSettingsCopyName);
  // The profile functions cannot take the path: nothing is tried.
  if (PathTooLongForCalls(file) || PathTooLongForCalls(copy)) return false;

  // Nothing of an earlier copy may answer for this one: neither what the
  // platform still keeps of it in memory nor a file a killed save left.
  profile.FlushProfileCache(copy.c_str());
  if (!profile.RemoveFile(copy)) return false;

  if (WriteCheckAndMoveCopy(profile, file, copy, keys)) {
    profile.FlushProfileCache(file.c_str());
    return true;
  }
  // The flush first: it may write out what the platform still keeps of the
  // copy, which then goes with the rest.
  profile.FlushProfileCache(copy.c_str());
  profile.RemoveFile(copy);
  return false;
}
