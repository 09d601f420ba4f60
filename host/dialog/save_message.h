// The message the settings dialog shows when a save did not reach the
// settings file: one text for each cause of SaveOutcome (settings_save.h),
// in the dialog's language, from the table of shown texts
// (language/shown_texts.h), UTF-8. The outcome's path follows it on a line
// of its own.
#pragma once

#include <string>

#include "language/ui_language.h"
#include "settings/settings_save.h"

// The text for `cause` in `language`; empty for kSaved, which shows nothing.
std::string SaveFailedText(SaveCause cause, UiLanguage language);
