// SaveSettingsFile: the settings file's new bytes written into a copy,
// checked, and moved over Nocteva.ini in one step.
#include "settings/settings_save.h"

#include "settings/paths.h"
#include "settings/settings.h"
#include "settings/settings_file_edit.h"

const char kSettingsCopyName[] = "Nocteva.new";

namespace {

// The copy is flushed from the reader's memory and deleted.
void Discard(ProfileApi& profile, const std::string& copy) {
  profile.FlushProfileCache(copy.c_str());
  profile.RemoveFile(copy);
}

// The copy written, then read back from the disk byte for byte.
bool WriteCopy(ProfileApi& profile, const std::string& copy,
               const std::string& bytes) {
  std::string written;
  return profile.WriteNewFile(copy, bytes) &&
         profile.ReadWholeFile(copy, &written) == ProfileApi::FileRead::kRead &&
         written == bytes;
}

// The platform's reader, made to read the disk, gives every key its value.
bool ReadsBack(ProfileApi& profile, const std::string& copy,
               const std::vector<SettingsKeyValue>& keys) {
  profile.FlushProfileCache(copy.c_str());
  for (const SettingsKeyValue& k : keys) {
    if (TrimProfileBlanks(ReadSetting(profile, kSettingsSection, k.key, copy)) !=
        TrimProfileBlanks(k.value)) {
      return false;
    }
  }
  return true;
}

SaveOutcome Failed(SaveCause cause, const std::string& path) {
  return SaveOutcome{cause, path};
}

}  // namespace

SaveOutcome SaveSettingsFile(ProfileApi& profile, const std::string& hostFolder,
                             const std::vector<SettingsKeyValue>& keys) {
  const std::string file = HostFilePath(hostFolder, kSettingsFileName);
  // The profile functions cannot take the path: nothing is tried.
  if (PathTooLongForCalls(file) ||
      PathTooLongForCalls(HostFilePath(hostFolder, kSettingsCopyName))) {
    return Failed(SaveCause::kPathTooLong, hostFolder);
  }

  // The file to replace: the settings file, or the one it links to, so
  // that the link stays and the settings reach the file it names.
  const ProfileApi::PathFacts facts = profile.LookAt(file);
  if (facts.kind == ProfileApi::PathFacts::Kind::kFolder) {
    return Failed(SaveCause::kFolderInTheWay, file);
  }
  std::string target = file;
  if (facts.link) {
    target = facts.linkTarget;
    if (target.empty() || PathTooLongForCalls(target) ||
        PathTooLongForCalls(HostFilePath(FolderOf(target), kSettingsCopyName))) {
      return Failed(SaveCause::kLinkNotFollowed, file);
    }
  }
  // The platform's move would replace a read-only file on some systems
  // (Wine 8) and refuse on others: it is never asked to.
  if (facts.readOnly) return Failed(SaveCause::kReadOnly, target);
  const std::string copy = HostFilePath(FolderOf(target), kSettingsCopyName);

  // Nothing of an earlier copy may answer for this one: neither what the
  // platform still keeps of it in memory nor a file a killed save left.
  profile.FlushProfileCache(copy.c_str());
  if (profile.LookAt(copy).kind == ProfileApi::PathFacts::Kind::kFolder) {
    return Failed(SaveCause::kFolderInTheWay, copy);
  }
  if (!profile.RemoveFile(copy)) return Failed(SaveCause::kCopyInTheWay, copy);

  // Only a file that is not there is no file: one that cannot be read
  // would be replaced by the three keys alone, the user's lines lost.
  std::string before;
  const ProfileApi::FileRead read = profile.ReadWholeFile(target, &before);
  if (read == ProfileApi::FileRead::kFailed) {
    return Failed(SaveCause::kUnreadable, target);
  }
  if (read == ProfileApi::FileRead::kMissing) before.clear();

  const AnsiCodePage codePage = profile.CodePage();
  for (const SettingsFileForm& form : SettingsFileForms(before)) {
    const std::optional<std::string> edited =
        EditSettingsFile(before, form, kSettingsSection, keys, codePage);
    if (!edited) continue;
    if (!WriteCopy(profile, copy, *edited)) {
      Discard(profile, copy);
      return Failed(SaveCause::kNotWritten, target);
    }
    if (!ReadsBack(profile, copy, keys)) {
      Discard(profile, copy);
      continue;
    }
    if (!profile.MoveOver(copy, target)) {
      Discard(profile, copy);
      return Failed(SaveCause::kNotWritten, target);
    }
    profile.FlushProfileCache(target.c_str());
    if (target != file) profile.FlushProfileCache(file.c_str());
    return SaveOutcome{SaveCause::kSaved, target};
  }
  return Failed(SaveCause::kFormNotKept, target);
}
