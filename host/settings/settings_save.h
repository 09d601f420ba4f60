// The save of the settings file, whole or not at all. The file's new bytes
// are made by the save itself (settings_file_edit.h: only the three values
// change, every other byte of the user's file stays), written into a copy
// beside the file (Nocteva.new, a name as long as the file's, so both fit
// the same calls), checked as the disk and the platform's reader see it,
// and only then put in the file's place in one step. Until that step the
// file stays as it was: a failure on the way (a full disk, a folder that
// cannot be written, a file locked by another program) leaves it byte for
// byte, and the copy is removed. What stopped a save is told with the file
// that stopped it.
#pragma once

#include <string>
#include <vector>

#include "platform/profile_api.h"
#include "settings/settings_key_value.h"

extern const char kSettingsCopyName[];  // "Nocteva.new"

// Why a save ended as it did.
enum class SaveCause {
  kSaved,
  // The folder's path is longer than the profile functions take (path: the
  // folder).
  kPathTooLong,
  // A folder has the settings file's name, or the copy's (path: it).
  kFolderInTheWay,
  // The settings file has the read-only attribute (path: the file).
  kReadOnly,
  // The settings file is a link whose file the save cannot reach (path:
  // the link).
  kLinkNotFollowed,
  // A copy an earlier save left cannot be removed (path: the copy).
  kCopyInTheWay,
  // The settings file is there but cannot be read, so its lines could not
  // be kept (path: the file).
  kUnreadable,
  // In no form the platform takes the file in does it read the new values
  // back (path: the file).
  kFormNotKept,
  // The copy could not be written whole or put in the file's place: a full
  // disk, a folder that cannot be written, a file another program holds
  // (path: the file).
  kNotWritten,
};

struct SaveOutcome {
  SaveCause cause = SaveCause::kNotWritten;
  // The file (or folder) to name, ANSI: the one the cause is about.
  std::string path;
  bool Saved() const { return cause == SaveCause::kSaved; }
};

// Saves keys (in their order, into section "Section") to
// hostFolder\Nocteva.ini, all through the profile seam, in this order:
//  1. a path too long for the profile functions (PathTooLongForCalls): no
//     call at all;
//  2. what is at the file's name (LookAt): a folder, the read-only
//     attribute, or a link that leads nowhere the save can reach stop it;
//     a link that leads to a file makes that file the one saved, with the
//     copy beside it, so the link stays a link;
//  3. the documented flush of the copy's name, then a copy left by a save
//     that was ended halfway is deleted (a folder of that name, or a copy
//     that will not go, stops the save);
//  4. the file's bytes are read (none when there is no file; any other
//     failure to read stops the save: its lines would be lost);
//  5. for each form its first bytes allow (SettingsFileForms), until one
//     reads back: the new bytes made (EditSettingsFile) and written as the
//     copy (WriteNewFile, flushed to the disk), read back as plain bytes,
//     which must be exactly those; the documented flush, so that the reader
//     reads the disk; each key read back (ReadSetting) and compared with
//     the value written (blanks at the ends aside). A form that does not
//     read back has its copy flushed and deleted, and the next is tried;
//  6. the copy moved over the file;
//  7. the documented flush of the file's name, so that a later read sees
//     the new file.
// When a step fails, the rest are skipped and the copy is flushed and
// deleted; the outcome names the cause and the file.
SaveOutcome SaveSettingsFile(ProfileApi& profile, const std::string& hostFolder,
                             const std::vector<SettingsKeyValue>& keys);
