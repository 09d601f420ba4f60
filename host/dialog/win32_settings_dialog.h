// The settings dialog Velmora_P, shown modally over HostSettings.
#pragma once

#include <string>

#include "profile_api.h"

// Shows the dialog and returns when it has closed; saving writes
// hostFolder\Nocteva.ini through the profile seam.
void ShowSettingsDialogModal(ProfileApi& profile, const std::string& hostFolder);
