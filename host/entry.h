// The host's entry procedure: single-instance check on the marker titles
// "Velmora_Main" and "<Nocteva>", mode letter, settings, renderer check, and
// the hand-over to the preview, the settings dialog or the run form.
#pragma once

#include <string>

#include "language/ui_language.h"
#include "platform/desktop_api.h"
#include "platform/profile_api.h"

// The three ways the host goes on after the checks.
class HostForms {
 public:
  virtual ~HostForms() = default;
  // The preview steps inside the pane named by the argument text; returns
  // once the preview form is shown (or ends the process when the pane is
  // not a window).
  virtual void RunPreview(const std::string& argumentText) = 0;
  // Shows the settings dialog modally; returns when it has closed.
  virtual void ShowSettingsDialog() = 0;
  // Loads the hidden run form, whose load event starts the renderer and the
  // music; returns after the load event.
  virtual void LoadRunForm(const std::string& argumentText) = 0;
};

extern const char kRunFormTitle[];         // "Velmora_Main"
extern const char kSettingsDialogTitle[];  // "<Nocteva>"
extern const char kRendererFileName[];     // "Nocteva.dll"

// Runs the entry procedure once, in this order: the single-instance check
// (any mode), preview ("P": no settings, no renderer check), LoadSettings,
// the renderer check (the missing-renderer message, then end), the path
// check (the renderer's or the settings file's path longer than
// kLongestCallPath characters: the too-long message naming the host's
// folder, then end), configure ("C": the dialog, then end), a letter
// without meaning (end), the cursor hide ("S" only), the run form. The
// messages and their caption are `language`'s (shown_texts.h). Returns normally after a preview or a run form was started; every
// other way ends through desktop.EndProcess() and returns right after it.
// decimalSeparator is the locale's, for the numbers of the settings file.
void RunEntry(const std::string& argumentText, const std::string& hostFolder,
              DesktopApi& desktop, ProfileApi& profile, HostForms& forms,
              UiLanguage language, char decimalSeparator = '.');
