// The message the settings dialog shows when a save did not reach the
// settings file: one text for each cause of SaveOutcome (settings_save.h),
// in UTF-8, in the words of the dialog's other Japanese texts (half-width
// katakana for ﾌｧｲﾙ and its like, a full-width "！" at the end). The
// outcome's path follows it on a line of its own.
#pragma once

#include <string>

#include "settings/settings_save.h"

// The text for `cause`; empty for kSaved, which shows nothing.
std::string SaveFailedText(SaveCause cause);
