// The entry procedure of Nocteva.scr.
#include "entry.h"

#include "command_line.h"
#include "language/shown_texts.h"
#include "settings/paths.h"
#include "settings/settings.h"

const char kRunFormTitle[] = "Velmora_Main";
const char kSettingsDialogTitle[] = "<Nocteva>";
const char kRendererFileName[] = "Nocteva.dll";

void RunEntry(const std::string& argumentText, const std::string& hostFolder,
              DesktopApi& desktop, ProfileApi& profile, HostForms& forms,
              UiLanguage language, char decimalSeparator) {
  const char* const caption = ShownTextIn(language, ShownText::kMessageCaption);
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

  const std::string renderer = HostFilePath(hostFolder, kRendererFileName);
  if (!FileExists(profile, renderer)) {
    desktop.ShowMessage(ShownTextIn(language, ShownText::kMissingRenderer), caption, "");
    desktop.EndProcess();
    return;
  }
  // The renderer is there, but the start of a program or the profile
  // functions would not take its path or the settings file's: said as
  // such, not as a renderer not found and not by ending without a word.
  if (PathTooLongForCalls(renderer) ||
      PathTooLongForCalls(HostFilePath(hostFolder, kSettingsFileName))) {
    desktop.ShowMessage(ShownTextIn(language, ShownText::kPathTooLong), caption, hostFolder);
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
