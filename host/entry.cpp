// The entry procedure of Nocteva.scr.
#include "entry.h"

#include "command_line.h"
#include "paths.h"
#include "settings.h"

const char kRunFormTitle[] = "Velmora_Main";
const char kSettingsDialogTitle[] = "<Nocteva>";
const char kRendererFileName[] = "Nocteva.dll";
const char kMissingRendererMessage[] =
    "Nocteva.dll が同じﾌｫﾙﾀﾞに見つかりません！";
const char kHostTitle[] = "Nocteva";

void RunEntry(const std::string& argumentText, const std::string& hostFolder,
              DesktopApi& desktop, ProfileApi& profile, HostForms& forms,
              char decimalSeparator) {
  // Another instance's run or settings dialog: end before anything else.
  // Both titles are looked for.
  const bool runGoingOn = desktop.TopLevelWindowExists(kRunFormTitle);
  const bool dialogOpen = desktop.TopLevelWindowExists(kSettingsDialogTitle);
  if (runGoingOn || dialogOpen) {
    desktop.EndProcess();
    return;
  }

  const char mode = ModeLetter(argumentText);
  if (mode == 'P') {
    forms.RunPreview(argumentText);
    return;
  }

  LoadSettings(profile, hostFolder, decimalSeparator);

  if (!FileExists(profile, HostFilePath(hostFolder, kRendererFileName))) {
    desktop.ShowMessage(kMissingRendererMessage, kHostTitle);
    desktop.EndProcess();
    return;
  }

  if (mode == 'C') {
    forms.ShowSettingsDialog();
    desktop.EndProcess();
    return;
  }

  if (!argumentText.empty() && mode != 'S') {
    desktop.EndProcess();
    return;
  }

  if (mode == 'S') {
    desktop.ShowCursor(false);
  }
  forms.LoadRunForm(argumentText);
}
