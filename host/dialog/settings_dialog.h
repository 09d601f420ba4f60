// SettingsDialog: the logic of the settings dialog Velmora_P, free of any
// window. It edits HostSettings in place while the dialog is open and says
// what the form shows: which source mark is filled, which of the combo box
// and the file button are enabled, the combo box's text and list, and the
// file label. Saving writes the three keys in their order and number forms
// through SaveSettingsFile, whole or not at all, and tells what became of
// it (the cause and the file to name). The Win32 form
// (win32_settings_form.cpp) calls one method per event and redraws from
// the getters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/profile_api.h"
#include "settings/host_settings.h"
#include "settings/settings_save.h"

class SettingsDialog {
 public:
  // Number of music sources (marks): 0 none, 1 audio CD, 2 music file.
  static constexpr int kSourceCount = 3;
  // Items of the repeat combo box: 0 to 30 in the "##" form.
  static constexpr int kRepeatItemCount = 31;

  SettingsDialog(HostSettingsRecord& settings, ProfileApi& profile,
                 std::string hostFolder);

  // Form load: the marks, the enabling, the combo text and the file label
  // from the settings as they are now.
  void Load();

  // A mouse button pressed on mark or label `source` (any button).
  void ChooseSource(int source);

  // The open-file window returned `result`; above 0 it chose `fileName`
  // (cut at its first NUL). Otherwise nothing changes.
  void FileChosen(long result, const std::string& fileName);

  // Cmd_Set: saves BgmKind, then BgmRepeat read from `comboText` (rounded,
  // halves to even; empty, non-numeric or outside -32768..32767 gives 0),
  // then BgmFile, to SettingsFile() with SaveSettingsFile: saved, or what
  // stopped the save (the file then left as it was).
  SaveOutcome Save(const std::string& comboText, char decimalSeparator = '.');
  // hostFolder\Nocteva.ini, ANSI.
  std::string SettingsFile() const;

  // What the form shows.
  bool MarkFilled(int source) const;
  bool RepeatEnabled() const { return repeatEnabled_; }
  bool FileButtonEnabled() const { return fileButtonEnabled_; }
  const std::string& RepeatText() const { return repeatText_; }
  const std::vector<std::string>& RepeatItems() const { return repeatItems_; }
  const std::string& FileLabel() const { return fileLabel_; }
  // The folder the open-file window starts in.
  const std::string& StartFolder() const { return settings_.BgmFolder; }

 private:
  void ShowMarks(int filled);

  HostSettingsRecord& settings_;
  ProfileApi& profile_;
  std::string hostFolder_;
  int filledMark_ = -1;  // -1: no mark filled
  bool repeatEnabled_ = false;
  bool fileButtonEnabled_ = false;
  std::string repeatText_;
  std::vector<std::string> repeatItems_;
  std::string fileLabel_;
};
