#include "win32_settings_dialog.h"

void ShowSettingsDialogModal(ProfileApi&, const std::string&) {}
