// The settings dialog Velmora_P, shown modally over HostSettings.
#pragma once

#include <windows.h>

#include <string>

#include "language/ui_language.h"
#include "platform/profile_api.h"
#include "runtime/win32_form.h"

// Shows the dialog in `language` and returns when it has closed; saving
// writes hostFolder\Nocteva.ini through the profile seam. icons are the
// program's, for the window (not owned).
void ShowSettingsDialogModal(ProfileApi& profile, const std::string& hostFolder,
                             UiLanguage language, FormIcons icons);
