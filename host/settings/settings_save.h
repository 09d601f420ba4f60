// The save of the settings file, whole or not at all. The keys are written
// with the platform's profile writer as always, but into a copy of
// Nocteva.ini beside it (Nocteva.new, a name as long as the file's, so both
// fit the same calls); the copy is checked as the platform's reader and as
// the disk see it, flushed to the disk, and only then put in the file's
// place in one step. Until that step the file stays as it was: a failure on
// the way (a full disk, a folder that cannot be written, a file locked by
// another program) leaves it byte for byte, and the copy is removed.
#pragma once

#include <string>
#include <vector>

#include "platform/profile_api.h"
#include "settings/settings_copy_check.h"

extern const char kSettingsCopyName[];  // "Nocteva.new"

// Saves keys (in their order, into section "Section") to
// hostFolder\Nocteva.ini, all through the profile seam (nothing at all when
// the file's or the copy's path is too long for the profile functions:
// PathTooLongForCalls), in this order:
//  1. the documented flush of the copy's name, then a copy left by a save
//     that was killed halfway is deleted;
//  2. the file's bytes are read (none when there is no file) and a new
//     copy made of them;
//  3. each key written into the copy (WriteSetting);
//  4. the documented flush, so that the reader reads the disk, and each key
//     read back and compared with what was written (blanks at the ends
//     aside: the platform's writer drops a leading one);
//  5. the copy read as a plain file: CopyHoldsTheSave;
//  6. the copy flushed to the disk, and moved over the file;
//  7. the documented flush of the file's name, so that a later read sees
//     the new file.
// When a step fails, the rest are skipped, the copy is flushed and deleted,
// and the answer is false. True once the file holds the keys.
bool SaveSettingsFile(ProfileApi& profile, const std::string& hostFolder,
                      const std::vector<SettingsKeyValue>& keys);
