#include "win32_settings_dialog.h"

#include "host_settings.h"
#include "win32_settings_form.h"

void ShowSettingsDialogModal(ProfileApi& profile, const std::string& hostFolder) {
  SettingsForm form(HostSettings, profile, hostFolder);
  if (form.Load()) form.ShowModal();
}
