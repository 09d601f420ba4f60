/*
 * Keeps the settings form on the stack for one modal run, and returns without showing it if Load
 * fails.
 */
#include "dialog/win32_settings_dialog.h"

#include "dialog/win32_settings_form.h"
#include "settings/host_settings.h"

void ShowSettingsDialogModal(ProfileApi& profile, const std::string& hostFolder,
                             UiLanguage language, FormIcons icons) {
  SettingsForm form(HostSettings, profile, hostFolder, language, icons);
  if (form.Load()) form.ShowModal();
}
